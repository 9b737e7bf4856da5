#include "common/patchinfo/InstalledVersion.h"

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InfoNumbers.h"

std::int32_t ReadInstalledVersion(InfoLines& lines)
{
    std::string line;
    if (!lines.ReadLine(line) || line.find("[OLDVERSION]") == std::string::npos)
        return 0;
    if (!lines.SkipLines(4) || !lines.ReadLine(line))
        return 0;
    return InfoNumbers::ToInt32(line);
}

std::int32_t ReadInstalledVersion(const std::string& path)
{
    CStdioFile file;
    if (!InfoLineReader::Open(file, path))
        return 0;
    InfoFileLines lines(file);
    return ReadInstalledVersion(lines);
}
