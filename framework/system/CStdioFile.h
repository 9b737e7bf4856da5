// A file read line by line, in the manner of the C runtime's text streams.
//
// In text mode (the default; typeBinary turns it off) a CR LF pair reads as a single
// LF and a CR on its own stays a CR. Reads go through an internal buffer, so a line
// costs no system call of its own and no allocation. Writes and seeks are exact byte
// operations on the file (writes are not translated), placed at the position the
// reader has reached.
#pragma once

#include <memory>
#include <string>

#include "framework/system/CFile.h"

class CStdioFile : public CFile {
public:
    // Bytes taken from the file per system call.
    static constexpr unsigned BufferSize = 4096;

    CStdioFile() noexcept = default;
    // Opens or throws CFileException.
    CStdioFile(const std::string& path, unsigned openFlags);
    CStdioFile(CStdioFile&& other) noexcept;
    CStdioFile& operator=(CStdioFile&& other) noexcept;

    bool Open(const std::string& path, unsigned openFlags, CFileException* error = nullptr) override;
    void Close() override;

    // Like fgets: reads at most maxChars - 1 characters, stopping after a line feed,
    // which is kept; always terminates the buffer. Returns `buffer`, or nullptr at the
    // end of the file when nothing was read (and when maxChars is below 2, which
    // leaves no room for a character). A longer line continues in the next call.
    char* ReadString(char* buffer, unsigned maxChars);
    // A whole line without its line feed; false at the end of the file when nothing
    // was read. The last line needs no line feed.
    bool ReadString(std::string& line);

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    std::uint64_t Seek(std::int64_t offset, SeekPosition from) override;
    std::uint64_t GetPosition() const override;

private:
    // The next character as the reader sees it (CR LF made LF); false at the end.
    bool NextChar(char& c);
    // Makes the buffer hold unread bytes; false at the end of the file.
    bool Fill();
    // Forgets what was read ahead, moving the file back to the reader's position.
    void DropReadAhead();
    unsigned Unread() const noexcept { return m_end - m_next; }

    std::unique_ptr<char[]> m_buffer;
    unsigned m_next = 0;  // first unread byte in m_buffer
    unsigned m_end = 0;   // end of the bytes in m_buffer
    bool m_bText = true;
};
