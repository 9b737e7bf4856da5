#include "common/patchinfo/InfoFileShape.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/system/CFile.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InfoNumbers.h"

namespace {

constexpr unsigned kBlock = 65536;
constexpr std::size_t kPieceLimit = InfoLineReader::kBufferSize - 1;

// Cuts a file's bytes into the pieces the text readers see and remembers what the checks
// ask of them: the first few pieces, a NUL byte anywhere, and an "[ALLFILES]" section line.
class PieceScanner {
public:
    explicit PieceScanner(int keep) : m_keep(keep) {}

    void Feed(const char* data, std::size_t size)
    {
        // Runs of ordinary bytes go into the piece whole: an update list is megabytes of
        // them, and only CR and NUL need a look of their own.
        std::size_t at = 0;
        while (at < size) {
            if (m_pendingCr || data[at] == '\r' || data[at] == '\0') {
                Take(data[at++]);
                continue;
            }
            const std::size_t room = kPieceLimit - m_piece.size();
            const std::size_t limit = size - at < room ? size - at : room;
            std::size_t run = 0;
            bool lineEnd = false;
            while (run < limit) {
                const char c = data[at + run];
                if (c == '\r' || c == '\0')
                    break;
                ++run;
                if (c == '\n') {
                    lineEnd = true;
                    break;
                }
            }
            m_piece.append(data + at, run);
            at += run;
            if (lineEnd || m_piece.size() == kPieceLimit)
                EndPiece();
        }
    }
    void End()
    {
        if (m_pendingCr)
            Add('\r');
        if (!m_piece.empty())
            EndPiece();
    }

    bool nul = false;
    bool allFiles = false;
    std::vector<std::string> first;

private:
    void Take(char c)
    {
        if (c == '\0')
            nul = true;
        // Text mode reads a CR LF pair as one line feed.
        if (m_pendingCr) {
            m_pendingCr = false;
            if (c != '\n')
                Add('\r');
        }
        if (c == '\r') {
            m_pendingCr = true;
            return;
        }
        Add(c);
    }
    void Add(char c)
    {
        m_piece.push_back(c);
        if (c == '\n' || m_piece.size() == kPieceLimit)
            EndPiece();
    }
    void EndPiece()
    {
        if (static_cast<int>(first.size()) < m_keep)
            first.push_back(m_piece);
        if (!m_piece.empty() && m_piece[0] == '[' && m_piece.find("[ALLFILES]") != std::string::npos)
            allFiles = true;
        m_piece.clear();
    }

    int m_keep;
    std::string m_piece;
    bool m_pendingCr = false;
};

bool Scan(const std::string& path, PieceScanner& scanner)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    std::vector<char> block(kBlock);
    try {
        for (;;) {
            const unsigned got = file.Read(block.data(), kBlock);
            if (got == 0)
                break;
            scanner.Feed(block.data(), got);
        }
    } catch (const CFileException&) {
        return false;
    }
    scanner.End();
    return true;
}

// A whole number and nothing else but blanks: what atoi would read without passing over
// anything, and within 32 bits.
std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && InfoNumbers::IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digits = at;
    std::int64_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > std::int64_t{1} << 32)
            return std::nullopt;
        ++at;
    }
    if (at == digits)
        return std::nullopt;
    for (; at < text.size(); ++at)
        if (!InfoNumbers::IsBlank(text[at]))
            return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> CheckedPublishedVersion(const std::string& path)
{
    PieceScanner scanner(3);
    if (!Scan(path, scanner) || scanner.nul || scanner.first.size() < 3)
        return std::nullopt;
    return WholeNumber(scanner.first[2]);
}

ListShape CheckUpdateList(const std::string& path, std::int32_t published)
{
    PieceScanner scanner(6);
    if (!Scan(path, scanner))
        return ListShape::unreadable;
    if (scanner.nul || scanner.first.size() < 6 || scanner.first[0].find("[OLDVERSION]") == std::string::npos ||
        !scanner.allFiles)
        return ListShape::badContent;
    const auto version = WholeNumber(scanner.first[5]);
    if (!version)
        return ListShape::badContent;
    return *version == published ? ListShape::sound : ListShape::otherVersion;
}
