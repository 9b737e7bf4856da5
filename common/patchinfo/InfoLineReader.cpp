#include "common/patchinfo/InfoLineReader.h"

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
    InfoFileLines lines(file);
    return lines.SkipLines(count);
}

bool ReadTextPiece(std::string_view text, std::size_t& next, char* buffer, unsigned bufferSize)
{
    if (bufferSize == 0)
        return false;
    unsigned count = 0;
    while (count + 1 < bufferSize && next < text.size()) {
        char c = text[next++];
        // Text mode: a CR LF pair reads as its line feed.
        if (c == '\r' && next < text.size() && text[next] == '\n')
            c = text[next++];
        buffer[count++] = c;
        if (c == '\n')
            break;
    }
    buffer[count] = '\0';
    return count != 0;
}

}  // namespace InfoLineReader

bool InfoLines::SkipLines(int count)
{
    std::string discarded;
    for (int i = 0; i < count; ++i)
        if (!ReadLine(discarded))
            return false;
    return true;
}

bool InfoTextLines::ReadLine(std::string& line)
{
    char buffer[InfoLineReader::kBufferSize];
    if (!InfoLineReader::ReadTextPiece(m_text, m_next, buffer, InfoLineReader::kBufferSize))
        return false;
    line.assign(buffer);
    return true;
}
