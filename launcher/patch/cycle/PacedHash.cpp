#include "launcher/patch/cycle/PacedHash.h"

#include <windows.h>

#include "common/signed/Sha256.h"
#include "framework/system/WinHandles.h"

namespace {
// Large enough that a read and the hash of it outweigh the pump between pieces (a look
// at the queue costs about 0.1 ms under Wine), small enough that the window answers
// within a frame or two.
constexpr DWORD kPiece = 1u << 20;
} // namespace

PacedHasher::Result PacedHasher::Hash(const std::string& path,
                                      const std::function<bool(std::uint64_t)>& afterPiece)
{
    // Others may go on writing: what the check sees is what lies there now.
    const ScopedHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return {Status::unreadable};
    if (m_buffer.empty())
        m_buffer.resize(kPiece);
    Sha256 hash;
    std::uint64_t done = 0;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), m_buffer.data(), kPiece, &got, nullptr))
            return {Status::unreadable};
        if (got == 0)
            break;
        hash.Add(m_buffer.data(), got);
        done += got;
        if (!afterPiece(done))
            return {Status::stopped};
        if (got < kPiece)
            break;
    }
    const auto digest = hash.Finish();
    if (!digest)
        return {Status::unreadable};
    return {Status::hashed, *digest};
}
