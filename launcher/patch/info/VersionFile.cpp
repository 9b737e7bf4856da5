#include "launcher/patch/info/VersionFile.h"

#include <string>

#include "launcher/patch/info/InfoLineReader.h"
#include "launcher/patch/info/InfoNumbers.h"

std::optional<std::int32_t> ReadPublishedVersion(CStdioFile& file)
{
    std::string line;
    if (!InfoLineReader::SkipLines(file, 2) || !InfoLineReader::ReadLine(file, line))
        return std::nullopt;
    return InfoNumbers::ToInt32(line);
}
