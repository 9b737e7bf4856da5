#include "launcher/patch/info/InstalledVersion.h"

#include "framework/CStdioFile.h"
#include "launcher/patch/info/InfoLineReader.h"
#include "launcher/patch/info/InfoNumbers.h"

std::int32_t ReadInstalledVersion(const std::string& path)
{
    CStdioFile file;
    std::string line;
    if (!InfoLineReader::Open(file, path) || !InfoLineReader::ReadLine(file, line))
        return 0;
    if (line.find("[OLDVERSION]") == std::string::npos)
        return 0;
    if (!InfoLineReader::SkipLines(file, 4) || !InfoLineReader::ReadLine(file, line))
        return 0;
    return InfoNumbers::ToInt32(line);
}
