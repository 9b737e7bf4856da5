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
    InfoFileLines lines(file);
    return lines.SkipLines(count);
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
    if (m_next >= m_text.size())
        return false;
    std::string piece;
    while (piece.size() + 1 < InfoLineReader::kBufferSize && m_next < m_text.size()) {
        char c = m_text[m_next++];
        // Text mode: a CR LF pair reads as its line feed.
        if (c == '\r' && m_next < m_text.size() && m_text[m_next] == '\n')
            c = m_text[m_next++];
        piece += c;
        if (c == '\n')
            break;
    }
    // What a terminated buffer holds of it.
    line.assign(piece.c_str());
    return true;
}
