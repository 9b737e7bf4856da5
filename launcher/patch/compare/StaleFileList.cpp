#include "launcher/patch/compare/StaleFileList.h"

#include <cstring>
#include <string_view>

#include "common/patchinfo/InfoLineReader.h"
#include "common/paths/GameFolderPath.h"

namespace {

constexpr int kReadSize = 255;
constexpr std::string_view kMarker = "[DELETEFILES]";

// One line of the list, put together from as many reads as it takes. Only as much of a
// line is kept as can still matter: all of it while it may be a path, and afterwards
// the tail in which a marker may begin.
class LineAssembler {
public:
    // Adds one read; true when it ended the line.
    bool Add(std::string_view piece)
    {
        const bool ends = !piece.empty() && piece.back() == '\n';
        if (ends)
            piece.remove_suffix(1);
        m_text.append(piece);
        if (m_text.find(kMarker) != std::string::npos)
            m_bHasMarker = true;
        if (m_text.size() > kReadSize - 1) {
            m_bTooLong = true;
            m_text.erase(0, m_text.size() - (kMarker.size() - 1));
        }
        return ends;
    }

    bool HasMarker() const noexcept { return m_bHasMarker; }

    // The path the line names; empty when it names none.
    std::string_view Path() const noexcept
    {
        if (m_bTooLong || m_bHasZero)
            return {};
        std::string_view path = m_text;
        // Text mode has made "\r\n" a "\n"; a stray carriage return is a terminator too.
        while (!path.empty() && path.back() == '\r')
            path.remove_suffix(1);
        return path;
    }

    void MarkZeroByte() noexcept { m_bHasZero = true; }

    void Clear()
    {
        m_text.clear();
        m_bHasMarker = m_bTooLong = m_bHasZero = false;
    }

private:
    std::string m_text;
    bool m_bHasMarker = false;
    bool m_bTooLong = false;
    bool m_bHasZero = false;
};

// A read does not say how much it read, and a zero byte in the text would cut the
// piece short. With the buffer filled beforehand with non-zero bytes, the last zero
// byte in it is the terminator that the read wrote.
std::string_view ReadPiece(const StalePieceReader& read, char (&buffer)[kReadSize])
{
    std::memset(buffer, 0xFF, sizeof buffer);
    if (!read(buffer, kReadSize))
        return {};
    std::size_t length = sizeof buffer - 1;
    while (length > 0 && buffer[length] != '\0')
        --length;
    return std::string_view(buffer, length);
}

} // namespace

void ForEachStaleFile(const StalePieceReader& read, const std::function<void(const std::string&)>& remove)
{
    bool inDeletions = false;
    LineAssembler line;
    auto finishLine = [&] {
        // Every marker line is a marker, also after the first.
        if (line.HasMarker()) {
            inDeletions = true;
        } else if (inDeletions) {
            const std::string_view path = line.Path();
            if (!path.empty() && !LeavesGameFolder(path))
                remove(std::string(path));
        }
        line.Clear();
    };

    char buffer[kReadSize];
    for (std::string_view piece; !(piece = ReadPiece(read, buffer)).empty();) {
        if (piece.find('\0') != std::string_view::npos)
            line.MarkZeroByte();
        if (line.Add(piece))
            finishLine();
    }
    // The last line may end without a line feed.
    finishLine();
}

void ForEachStaleFile(CStdioFile& list, const std::function<void(const std::string&)>& remove)
{
    ForEachStaleFile([&list](char* buffer, unsigned size) { return list.ReadString(buffer, size) != nullptr; },
                     remove);
}

void ForEachStaleFileInText(std::string_view text, const std::function<void(const std::string&)>& remove)
{
    std::size_t next = 0;
    ForEachStaleFile(
        [text, &next](char* buffer, unsigned size) { return InfoLineReader::ReadTextPiece(text, next, buffer, size); },
        remove);
}
