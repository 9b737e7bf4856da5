// The tree operations on Windows: the ANSI file functions, as the framework's file class
// uses them.
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolderItems.h"

#include <windows.h>

#include "framework/system/FileTime.h"
#include "framework/system/WinHandles.h"
#include "publisher/PublishError.h"

namespace TreeFiles {

namespace {

// Reads the last error before any other call can replace it, so it has to follow the failed call
// directly. The system's text ends in a period and a line break, which are cut because the message
// adds its own period.
[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    const DWORD error = ::GetLastError();
    char text[512] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                     sizeof text, nullptr);
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    throw PublishError("Cannot " + what + " \"" + path + "\": " + reason + ".");
}

// Joins the two 32-bit halves into one count; the high half has to be widened before the shift.
std::uint64_t Ticks(const FILETIME& time)
{
    return std::uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

DWORD Attributes(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str());
}

}  // namespace

// Calls `visit` for each entry except "." and "..". The search stays open meanwhile, so a visitor
// that descends holds one search handle per level.
void ForEachItem(const std::string& folder, const std::function<void(FolderItem&)>& visit)
{
    WIN32_FIND_DATAA found{};
    ScopedFindHandle search(::FindFirstFileA((folder + "/*").c_str(), &found));
    if (!search) {
        // A drive's root has no "." entry, so an empty one matches nothing and gives this error;
        // that is no failure.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return;
        Fail("read the folder", folder);
    }
    // FindFirstFileA has already delivered the first entry, so the test comes last. The `continue`
    // below jumps to that test and so still fetches the next entry.
    do {
        FolderItem item;
        item.name = found.cFileName;
        if (item.name == "." || item.name == "..")
            continue;
        if (item.name.find('?') != std::string::npos) {
            // The ANSI functions show a character that the system's code page lacks as "?",
            // which no real name holds: neither it nor what lies below it can be read.
            item.kind = FolderItem::Kind::Refused;
            item.refusal = "this system's code page (" + std::to_string(::GetACP()) +
                           ") cannot hold its name, shown with \"?\"; publish it on a system whose code page is 949 "
                           "(Korean), or with the host build.";
        } else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // This is tested before the folder attribute, because a link to a folder carries both
            // and would otherwise be walked into.
            item.kind = FolderItem::Kind::Refused;
            item.refusal = "it is a link.";
        } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            item.kind = FolderItem::Kind::Folder;
        } else {
            // The size comes in two halves: a high part of 1 and a low part of 0 are 4 GiB.
            item.file.size = std::uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
            item.file.mtime = CTimeFromFileTime(Ticks(found.ftLastWriteTime)).GetTime();
            item.file.attributes = found.dwFileAttributes;
        }
        visit(item);
    } while (::FindNextFileA(search.Get(), &found));
    // FindNextFileA returns false at the end and on an error alike; only this code means that the
    // listing is complete.
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        Fail("read the folder", folder);
}

bool Exists(const std::string& path)
{
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

std::string ComparablePath(const std::string& path)
{
    char full[MAX_PATH * 4] = {};
    // When the buffer is too small the call returns the size it needs, which is why the length is
    // checked against both limits. In that case, or on failure, the path is used as given. The
    // path need not exist.
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = length > 0 && length < sizeof full ? std::string(full, length) : path;
    for (char& c : result) {
        if (c == '\\')
            c = '/';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // The limit of three characters keeps the slash of a drive's root: "C:/" stays, while
    // "C:/BUILD/" becomes "C:/BUILD".
    while (result.size() > 3 && result.back() == '/')
        result.pop_back();
    return result;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeFolders(const std::string& path)
{
    // Each separator and the end of the path close a prefix: "C:/a/b" tries "C:", "C:/a" and
    // "C:/a/b". Starting at 1 avoids an empty prefix for a leading separator.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\')
            continue;
        const std::string prefix = path.substr(0, i);
        // A drive or a protected folder higher up can answer with access denied although it
        // exists, so that error does not stop the loop. The check after it decides whether the
        // whole path is there.
        if (!::CreateDirectoryA(prefix.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
            !IsFolder(prefix) && ::GetLastError() != ERROR_ACCESS_DENIED)
            Fail("create the folder", prefix);
    }
    if (!IsFolder(path))
        throw PublishError("Cannot create the folder \"" + path + "\".");
}

void RemoveTree(const std::string& path)
{
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // A link to a folder is not walked into, so the files it leads to are not removed with the
    // tree.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAA found{};
        {
            // The inner block ends the search before the folder is removed, since an open search
            // handle keeps the folder in use.
            ScopedFindHandle search(::FindFirstFileA((path + "/*").c_str(), &found));
            if (search) {
                do {
                    const std::string name = found.cFileName;
                    if (name != "." && name != "..")
                        RemoveTree(path + "/" + name);
                } while (::FindNextFileA(search.Get(), &found));
            }
        }
        if (!::RemoveDirectoryA(path.c_str()))
            Fail("remove", path);
        return;
    }
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // DeleteFileA refuses a read-only file, which is why the attributes are reset first.
    if (!::DeleteFileA(path.c_str()))
        Fail("remove", path);
}

void LinkOrCopy(const std::string& from, const std::string& to)
{
    // Whatever the reason a link is refused, the content is copied instead.
    if (::CreateHardLinkA(to.c_str(), from.c_str(), nullptr))
        return;
    CopyBytes(from, to);
}

void RenameFolder(const std::string& from, const std::string& to)
{
    // Without flags the call neither replaces something at `to` nor copies to another volume, so
    // both folders have to be on the same one.
    if (!::MoveFileExA(from.c_str(), to.c_str(), 0))
        Fail("move the folder", from);
}

std::string SwapIn(const std::string& fresh, const std::string& current, const std::string& parked)
{
    // With no previous tree one rename is enough, and `parked` is not used.
    if (!Exists(current)) {
        RenameFolder(fresh, current);
        return "";
    }
    // Windows renames no folder over another: two steps, and RecoverSwap for a run that
    // stops between them.
    RenameFolder(current, parked);
    // Called directly instead of through RenameFolder, which would throw before the previous tree
    // could be moved back to `current`.
    if (!::MoveFileExA(fresh.c_str(), current.c_str(), 0)) {
        // Moving the tree back can change the last error, so the first one is kept and set again
        // for Fail to report.
        const DWORD error = ::GetLastError();
        ::MoveFileExA(parked.c_str(), current.c_str(), 0);
        ::SetLastError(error);
        Fail("put the new tree in place at", current);
    }
    // The previous tree now lies here. While it does, RecoverSwap can tell from `current` whether
    // the swap was completed.
    return parked;
}

}  // namespace TreeFiles
