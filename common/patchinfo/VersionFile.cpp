#include "common/patchinfo/VersionFile.h"

#include <string>

#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InfoNumbers.h"

std::optional<std::int32_t> ReadPublishedVersion(InfoLines& lines)
{
    std::string line;
    if (!lines.SkipLines(2) || !lines.ReadLine(line))
        return std::nullopt;
    return InfoNumbers::ToInt32(line);
}

std::optional<std::int32_t> ReadPublishedVersion(CStdioFile& file)
{
    InfoFileLines lines(file);
    return ReadPublishedVersion(lines);
}
