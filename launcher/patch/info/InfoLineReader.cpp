#include "launcher/patch/info/InfoLineReader.h"

namespace InfoLineReader {

bool Open(CStdioFile& file, const std::string& path)
{
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
}

bool ReadLine(CStdioFile& file, std::string& line)
{
    char buffer[kBufferSize];
    if (!file.ReadString(buffer, kBufferSize))
        return false;
    line.assign(buffer);
    return true;
}

bool SkipLines(CStdioFile& file, int count)
{
    std::string discarded;
    for (int i = 0; i < count; ++i)
        if (!ReadLine(file, discarded))
            return false;
    return true;
}

}  // namespace InfoLineReader
