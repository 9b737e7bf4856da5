#include "common/delta/ApplyDelta.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/delta/DeltaDecoder.h"
#include "common/delta/DeltaLimits.h"
#include "common/delta/MappedView.h"
#include "common/patchinfo/GameFolderNames.h"
#include "common/signed/Sha256.h"
#include "framework/system/CFileException.h"
#include "framework/system/FileReplace.h"
#include "framework/system/FileTime.h"
#include "framework/system/WinHandles.h"

namespace {

constexpr DWORD kPiece = 1u << 20;
// A zstd block makes at most 128 KB from as few as 4 bytes (a run of one byte): 512 bytes
// of delta make 16 MB at the very most.
constexpr DWORD kFeedStep = 512;

// The new contents beside the target: deleted on every way out but the move into place.
class ResultFile {
public:
    explicit ResultFile(std::string path) : m_path(std::move(path)) {}
    ~ResultFile()
    {
        m_view.Reset();
        m_file.Reset();
        if (!m_placed)
            DeleteFileAnyway(m_path);
    }
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Creates it with room for `size` bytes, mapped for writing when there are any. The
    // room is written out (zeros, in large pieces) before it is mapped: the disk then holds
    // the whole file before the decoder writes a byte, so a full disk is told here rather
    // than as a fault in the middle of a mapped write, and the decoder's writes land on
    // pages the file already has (into a hole, each page costs the file system an
    // allocation: about five times the time of the whole decode under Wine).
    DeltaOutcome Create(std::uint64_t size, const std::function<bool()>& keepGoing)
    {
        constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
        m_file.Reset(::CreateFileA(m_path.c_str(), kAccess, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!m_file) {
            // One left read-only by an earlier run is not this run's.
            DeleteFileAnyway(m_path);
            m_file.Reset(
                ::CreateFileA(m_path.c_str(), kAccess, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!m_file)
            return DeltaOutcome::fileError;
        if (size == 0)
            return DeltaOutcome::written;
        const std::vector<unsigned char> zeros(kPiece);
        for (std::uint64_t at = 0; at < size;) {
            const auto n = static_cast<DWORD>(std::min<std::uint64_t>(kPiece, size - at));
            DWORD wrote = 0;
            if (!::WriteFile(m_file.Get(), zeros.data(), n, &wrote, nullptr) || wrote != n)
                return DeltaOutcome::noRoom;
            at += n;
            if (!keepGoing())
                return DeltaOutcome::stopped;
        }
        m_view = MapWholeFile(m_file.Get(), size, true);
        return m_view ? DeltaOutcome::written : DeltaOutcome::noRoom;
    }
    unsigned char* Room() const noexcept { return static_cast<unsigned char*>(m_view.Get()); }

    // Writes the view back, gives the file its times and closes it. False when the
    // system reports that the contents may not have reached the file.
    bool Finish(CTime written)
    {
        if (m_view && !::FlushViewOfFile(m_view.Get(), 0))
            return false;
        m_view.Reset();
        const CTime now = CTime::Now();
        const auto created = ToFileTime(now);
        const auto modified = ToFileTime(written);
        if (!created || !modified || !::SetFileTime(m_file.Get(), &*created, &*created, &*modified))
            return false;
        return ::CloseHandle(m_file.Release()) != FALSE;
    }

    // Puts it in place of `target`.
    DeltaOutcome PlaceAs(const std::string& target)
    {
        try {
            ReplaceFileWith(m_path, target);
        } catch (const CFileException&) {
            return DeltaOutcome::fileError;
        }
        m_placed = true;
        return DeltaOutcome::written;
    }

private:
    static std::optional<FILETIME> ToFileTime(CTime time)
    {
        const auto ticks = FileTimeFromCTime(time);
        if (!ticks)
            return std::nullopt;
        FILETIME converted;
        converted.dwLowDateTime = static_cast<DWORD>(*ticks);
        converted.dwHighDateTime = static_cast<DWORD>(*ticks >> 32);
        return converted;
    }

    std::string m_path;
    ScopedHandle m_file;
    ScopedView m_view;
    bool m_placed = false;
};

// Feeds the whole delta file to `decoder` and hashes the new contents as they come out,
// while they are still in the processor's caches; `written` when the frame made exactly
// the room's bytes and they have the listed digest.
DeltaOutcome Decode(const std::string& deltaPath, DeltaDecoder& decoder, const unsigned char* room,
                    const Sha256Digest& expected, const std::function<bool()>& keepGoing)
{
    const ScopedHandle delta(::CreateFileA(deltaPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!delta)
        return DeltaOutcome::fileError;
    Sha256 hash;
    std::size_t hashed = 0;
    // What came out is hashed a piece at a time, the caller asked between pieces; `all`
    // takes the last piece too, however short.
    const auto hashOut = [&](bool all) {
        while (decoder.Written() - hashed >= kPiece || (all && hashed < decoder.Written())) {
            const std::size_t n = std::min<std::size_t>(kPiece, decoder.Written() - hashed);
            hash.Add(room + hashed, n);
            hashed += n;
            if (!keepGoing())
                return false;
        }
        return true;
    };
    std::vector<unsigned char> piece(kPiece);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(delta.Get(), piece.data(), kPiece, &got, nullptr))
            return DeltaOutcome::fileError;
        if (got == 0)
            break;
        // A few bytes of delta can copy a whole block of the old file: the decoder is fed a
        // little at a time, so that one call makes a few megabytes at most and the caller is
        // asked again soon, however well the delta compresses.
        for (DWORD at = 0; at < got; at += kFeedStep) {
            if (decoder.Feed(piece.data() + at, std::min<DWORD>(kFeedStep, got - at)) == DeltaDecoder::State::damaged)
                return DeltaOutcome::unusable;
            if (!hashOut(false))
                return DeltaOutcome::stopped;
        }
        if (!keepGoing())
            return DeltaOutcome::stopped;
    }
    // A delta cut short ends before its frame does.
    if (decoder.Current() != DeltaDecoder::State::done)
        return DeltaOutcome::unusable;
    if (!hashOut(true))
        return DeltaOutcome::stopped;
    const auto digest = hash.Finish();
    return digest && *digest == expected ? DeltaOutcome::written : DeltaOutcome::unusable;
}

} // namespace

DeltaOutcome ApplyDelta(const std::string& deltaPath, const DeltaResult& result,
                        const std::function<bool()>& keepGoing)
{
    if (result.size > Delta::kMaxFileBytes)
        return DeltaOutcome::noRoom;
    // The old contents stay readable by others (the player may look at them) but no one
    // may change them while the delta reads them.
    ScopedHandle old(::CreateFileA(result.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER oldSize;
    if (!old || !::GetFileSizeEx(old.Get(), &oldSize))
        return DeltaOutcome::fileError;
    const auto fromSize = static_cast<std::uint64_t>(oldSize.QuadPart);
    if (fromSize > Delta::kMaxFileBytes)
        return DeltaOutcome::noRoom;
    const DWORD attributes = ::GetFileAttributesA(result.path.c_str());

    ResultFile staged(result.path + PatchInfo::kDeltaResultEnding);
    {
        ScopedView from;
        if (fromSize > 0) {
            from = MapWholeFile(old.Get(), fromSize, false);
            if (!from)
                return DeltaOutcome::noRoom;
        }
        const DeltaOutcome created = staged.Create(result.size, keepGoing);
        if (created != DeltaOutcome::written)
            return created;
        DeltaDecoder decoder(static_cast<const unsigned char*>(from.Get()), static_cast<std::size_t>(fromSize),
                             staged.Room(), static_cast<std::size_t>(result.size));
        const DeltaOutcome decoded = Decode(deltaPath, decoder, staged.Room(), result.digest, keepGoing);
        if (decoded != DeltaOutcome::written)
            return decoded;
    }
    // The old file must be closed before it is replaced.
    old.Reset();
    if (!staged.Finish(result.written))
        return DeltaOutcome::fileError;
    // The new contents take the old file's attributes (read-only among them): the delta
    // changes what the file holds, not how it is installed.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & ~FILE_ATTRIBUTE_ARCHIVE & ~FILE_ATTRIBUTE_NORMAL) != 0)
        ::SetFileAttributesA((result.path + PatchInfo::kDeltaResultEnding).c_str(), attributes);
    return staged.PlaceAs(result.path);
}
