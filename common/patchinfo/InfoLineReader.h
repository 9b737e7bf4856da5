// The one way the patch information files are read: text mode (a CR LF pair reads as a
// line feed), one read of at most 259 characters at a time, as into a 260-byte buffer.
// A longer line comes back in pieces, one per read, each cut at a zero byte as a
// terminated buffer would be. Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/system/CStdioFile.h"

namespace InfoLineReader {

// The largest piece one read returns, its line feed included.
inline constexpr unsigned kBufferSize = 260;

// Opens `path` for reading in text mode, sharing it as the C runtime's fopen does; false
// when it does not open.
bool Open(CStdioFile& file, const std::string& path);

// The next piece, with its line feed when the line ended within it. False at the end of
// the file.
bool ReadLine(CStdioFile& file, std::string& line);

// Reads and discards up to `count` pieces; false when the file ended first.
bool SkipLines(CStdioFile& file, int count);

// The next piece of `text` from `next` on, as CStdioFile::ReadString reads a file of
// these bytes in text mode into `buffer` of `bufferSize` bytes: at most bufferSize - 1
// characters, ending after a line feed, then a zero byte. Advances `next`; false at the
// end of the text.
bool ReadTextPiece(std::string_view text, std::size_t& next, char* buffer, unsigned bufferSize);

}  // namespace InfoLineReader

// Where a reader of an information file takes its pieces from: the open file, or the
// same bytes held as text (so that a reader's cases need no files).
class InfoLines {
public:
    // The next piece, as InfoLineReader::ReadLine gives it; false at the end.
    virtual bool ReadLine(std::string& line) = 0;
    // Reads and discards up to `count` pieces; false when the lines ended first.
    bool SkipLines(int count);

protected:
    ~InfoLines() = default;
};

class InfoFileLines final : public InfoLines {
public:
    explicit InfoFileLines(CStdioFile& file) noexcept : m_file(file) {}
    bool ReadLine(std::string& line) override { return InfoLineReader::ReadLine(m_file, line); }

private:
    CStdioFile& m_file;
};

// `text` is the content of a file, read as the file would be.
class InfoTextLines final : public InfoLines {
public:
    explicit InfoTextLines(std::string_view text) noexcept : m_text(text) {}
    bool ReadLine(std::string& line) override;

private:
    std::string_view m_text;
    std::size_t m_next = 0;
};
