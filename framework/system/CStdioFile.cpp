#include "framework/system/CStdioFile.h"

#include <cstring>
#include <utility>

CStdioFile::CStdioFile(const std::string& path, unsigned openFlags)
{
    OpenOrThrow(path, openFlags);
}

// The moved-from reader keeps no read-ahead: it has no buffer left to hold it.
CStdioFile::CStdioFile(CStdioFile&& other) noexcept
    : CFile(std::move(other)),
      m_buffer(std::move(other.m_buffer)),
      m_next(std::exchange(other.m_next, 0)),
      m_end(std::exchange(other.m_end, 0)),
      m_bText(other.m_bText)
{
}

CStdioFile& CStdioFile::operator=(CStdioFile&& other) noexcept
{
    if (this != &other) {
        CFile::operator=(std::move(other));
        m_buffer = std::move(other.m_buffer);
        m_next = std::exchange(other.m_next, 0);
        m_end = std::exchange(other.m_end, 0);
        m_bText = other.m_bText;
    }
    return *this;
}

bool CStdioFile::Open(const std::string& path, unsigned openFlags, CFileException* error)
{
    m_next = m_end = 0;
    if (!CFile::Open(path, openFlags, error))
        return false;
    // Without either type flag the C runtime opens in text mode, its default.
    m_bText = !(openFlags & typeBinary);
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(BufferSize);
    return true;
}

void CStdioFile::Close()
{
    m_next = m_end = 0;
    CFile::Close();
}

bool CStdioFile::Fill()
{
    if (m_next < m_end)
        return true;
    m_next = 0;
    m_end = CFile::Read(m_buffer.get(), BufferSize);
    return m_end != 0;
}

bool CStdioFile::NextChar(char& c)
{
    if (!Fill())
        return false;
    c = m_buffer[m_next++];
    // The CR has been taken out of the buffer, so refilling to look at the next byte
    // (a pair split by the buffer's end) loses nothing.
    if (m_bText && c == '\r' && Fill() && m_buffer[m_next] == '\n')
        c = m_buffer[m_next++];
    return true;
}

char* CStdioFile::ReadString(char* buffer, unsigned maxChars)
{
    if (maxChars == 0)
        return nullptr;
    unsigned count = 0;
    char c;
    while (count + 1 < maxChars && NextChar(c)) {
        buffer[count++] = c;
        if (c == '\n')
            break;
    }
    buffer[count] = '\0';
    return count != 0 ? buffer : nullptr;
}

bool CStdioFile::ReadString(std::string& line)
{
    line.clear();
    bool readAny = false;
    char c;
    while (NextChar(c)) {
        readAny = true;
        if (c == '\n')
            break;
        line += c;
    }
    return readAny;
}

unsigned CStdioFile::Read(void* buffer, unsigned count)
{
    auto* out = static_cast<char*>(buffer);
    if (m_bText) {
        unsigned done = 0;
        char c;
        while (done < count && NextChar(c))
            out[done++] = c;
        return done;
    }
    // Binary: what was read ahead first, then straight from the file.
    const unsigned fromBuffer = count < Unread() ? count : Unread();
    if (fromBuffer != 0)
        std::memcpy(out, m_buffer.get() + m_next, fromBuffer);
    m_next += fromBuffer;
    return fromBuffer + (count > fromBuffer ? CFile::Read(out + fromBuffer, count - fromBuffer) : 0);
}

void CStdioFile::DropReadAhead()
{
    if (Unread() != 0)
        CFile::Seek(-static_cast<std::int64_t>(Unread()), current);
    m_next = m_end = 0;
}

void CStdioFile::Write(const void* buffer, unsigned count)
{
    DropReadAhead();
    CFile::Write(buffer, count);
}

std::uint64_t CStdioFile::Seek(std::int64_t offset, SeekPosition from)
{
    // Relative to where the reader is, not to where the read-ahead left the file.
    if (from == current)
        offset -= static_cast<std::int64_t>(Unread());
    const std::uint64_t position = CFile::Seek(offset, from);
    m_next = m_end = 0;
    return position;
}

std::uint64_t CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - Unread();
}
