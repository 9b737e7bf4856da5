// The tree operations on the host: POSIX calls on byte paths.
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolderItems.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "publisher/PublishError.h"

namespace TreeFiles {

namespace {

// Has to be called right after the failed call. The error number is saved before the message is
// put together, since that work may change it.
[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    const int error = errno;
    throw PublishError("Cannot " + what + " \"" + path + "\": " + std::strerror(error) + ".");
}

struct DirCloser {
    void operator()(DIR* d) const noexcept { ::closedir(d); }
};
using ScopedDir = std::unique_ptr<DIR, DirCloser>;

}  // namespace

// Calls `visit` for each entry except "." and "..", while the folder is still open. A visitor that
// descends into folders therefore holds one open handle per level.
void ForEachItem(const std::string& folder, const std::function<void(FolderItem&)>& visit)
{
    const ScopedDir dir(::opendir(folder.c_str()));
    if (!dir)
        Fail("read the folder", folder);
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared here and again after each visit, which may have left a value of its own.
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        FolderItem item;
        item.name = entry->d_name;
        if (item.name == "." || item.name == "..")
            continue;
        const std::string path = folder + "/" + item.name;
        struct stat link {};
        struct stat info {};
        // stat follows a link and gives the kind of its target; lstat shows whether the entry
        // itself is a link. A link whose target is missing fails in stat and ends the walk.
        if (::lstat(path.c_str(), &link) != 0 || ::stat(path.c_str(), &info) != 0)
            Fail("read", path);
        if (S_ISDIR(info.st_mode)) {
            item.kind = FolderItem::Kind::Folder;
            // Through stat a linked folder looks like a real one, so only the lstat result can
            // refuse it.
            if (S_ISLNK(link.st_mode)) {
                item.kind = FolderItem::Kind::Refused;
                item.refusal = "it is a link to a folder.";
            }
        } else if (S_ISREG(info.st_mode)) {
            item.file.size = static_cast<std::uint64_t>(info.st_size);
            item.file.mtime = static_cast<std::int64_t>(info.st_mtim.tv_sec);
            // The owner's write permission stands for the read-only attribute.
            item.file.attributes =
                (info.st_mode & S_IWUSR) ? kAttributeArchive : kAttributeReadOnly | kAttributeArchive;
        } else {
            item.kind = FolderItem::Kind::Refused;
            item.refusal = "it is no file.";
        }
        visit(item);
        errno = 0;
    }
    if (errno != 0)
        Fail("read the folder", folder);
}

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a link with a missing target still counts as existing.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string ComparablePath(const std::string& path)
{
    // The deepest folder of the path that exists, resolved; the rest as written.
    std::string head = path.empty() ? "." : path;
    std::string tail;
    // Each round that fails to resolve moves the last name from head to tail. For "/srv/new/x"
    // where only "/srv" exists, tail grows to "x" and then "new/x", and "/srv" resolves, which
    // gives "/srv/new/x". Without a slash left, head becomes "." or "/", where the search ends.
    for (;;) {
        const std::unique_ptr<char, decltype(&::free)> full(::realpath(head.c_str(), nullptr), &::free);
        if (full) {
            std::string result = full.get();
            if (!tail.empty())
                result += (result == "/" ? "" : "/") + tail;
            return result;
        }
        const std::size_t slash = head.find_last_of('/');
        const std::string last = slash == std::string::npos ? head : head.substr(slash + 1);
        // The name is empty after a trailing or doubled slash; it and "." add nothing to the path.
        if (!last.empty() && last != ".")
            tail = tail.empty() ? last : last + "/" + tail;
        head = slash == std::string::npos ? "." : (slash == 0 ? "/" : head.substr(0, slash));
    }
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void MakeFolders(const std::string& path)
{
    // The search starts at 1 so that a leading slash does not give an empty prefix. "/a/b" makes
    // "/a" and then "/a/b", the last one when no further slash is found.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            Fail("create the folder", prefix);
        if (slash == std::string::npos)
            break;
    }
    // EEXIST is also what mkdir reports when a file has the name, so the result is checked once at
    // the end.
    if (!IsFolder(path))
        throw PublishError("Cannot create the folder \"" + path + "\": a file of that name is in the way.");
}

void RemoveTree(const std::string& path)
{
    // With lstat a link is seen as itself: it is unlinked below and its target stays untouched.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return;
        Fail("remove", path);
    }
    if (S_ISDIR(info.st_mode)) {
        {
            // The block closes the handle before rmdir. A failure anywhere below throws and leaves
            // the rest of the tree in place.
            const ScopedDir dir(::opendir(path.c_str()));
            if (!dir)
                Fail("remove", path);
            while (const dirent* item = ::readdir(dir.get())) {
                const std::string name = item->d_name;
                if (name != "." && name != "..")
                    RemoveTree(path + "/" + name);
            }
        }
        if (::rmdir(path.c_str()) != 0)
            Fail("remove", path);
    } else if (::unlink(path.c_str()) != 0) {
        Fail("remove", path);
    }
}

void LinkOrCopy(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return;
    // These errors mean that no link is possible here: another file system, no support for links,
    // or too many links to the file. Others are reported, among them EEXIST, where a copy would
    // overwrite the file at `to`.
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP)
        Fail("link", to);
    CopyBytes(from, to);
}

std::string SwapIn(const std::string& fresh, const std::string& current, const std::string& parked)
{
    (void)parked;
    // With nothing to exchange, a plain rename is enough and no previous tree is left to remove.
    if (!Exists(current)) {
        if (::rename(fresh.c_str(), current.c_str()) != 0)
            Fail("put the new tree in place at", current);
        return "";
    }
    // One step: the server sees the old tree or the new one, never none.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, current.c_str(), RENAME_EXCHANGE) != 0)
        Fail("put the new tree in place at", current);
    // After the exchange the previous tree lies under the name of the new one. `parked` is not
    // needed for this.
    return fresh;
}

void RenameFolder(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        Fail("move the folder", from);
}

}  // namespace TreeFiles
