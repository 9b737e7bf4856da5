// The tree operations that are the same on every platform, built on the backend's.
#include <memory>

#include "framework/system/CFile.h"
#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolderItems.h"

namespace TreeFiles {

namespace {

void Walk(const std::string& root, const std::string& relative, std::vector<BuildFile>& files,
          std::vector<std::string>& refusals)
{
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    ForEachItem(folder, [&](FolderItem& item) {
        const std::string rel = relative.empty() ? item.name : relative + "/" + item.name;
        switch (item.kind) {
        case FolderItem::Kind::Folder:
            Walk(root, rel, files, refusals);
            break;
        case FolderItem::Kind::File:
            item.file.path = rel;
            files.push_back(std::move(item.file));
            break;
        case FolderItem::Kind::Refused:
            refusals.push_back("Cannot publish \"" + rel + "\": " + item.refusal);
            break;
        }
    });
}

}  // namespace

std::vector<BuildFile> ListFiles(const std::string& root, std::vector<std::string>& refusals)
{
    std::vector<BuildFile> files;
    Walk(root, "", files, refusals);
    return files;
}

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
