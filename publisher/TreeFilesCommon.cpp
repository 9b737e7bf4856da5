// The tree operations that are the same on every platform, built on the backend's.
#include <memory>

#include "framework/CFile.h"
#include "publisher/TreeFiles.h"

namespace TreeFiles {

void CopyBytes(const std::string& from, const std::string& to)
{
    constexpr unsigned kPiece = 1 << 16;
    CFile in(from, CFile::modeRead | CFile::shareDenyWrite);
    CFile out(to, CFile::modeCreate | CFile::modeWrite);
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (unsigned got = kPiece; got == kPiece;) {
        got = in.Read(buffer.get(), kPiece);
        out.Write(buffer.get(), got);
    }
    out.Close();
}

void RecoverSwap(const std::string& current, const std::string& parked)
{
    if (!Exists(parked))
        return;
    // Stopped between the two renames of a swap: the published tree is the parked one.
    if (!Exists(current)) {
        RenameFolder(parked, current);
        return;
    }
    // Stopped after the swap, before the previous tree was removed.
    RemoveTree(parked);
}

}  // namespace TreeFiles
