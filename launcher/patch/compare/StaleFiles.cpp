#include "launcher/patch/compare/StaleFiles.h"

#include <windows.h>

#include <optional>

#include "framework/system/CFileException.h"
#include "framework/system/CStdioFile.h"
#include "framework/system/RegistryValue.h"
#include "framework/system/WinHandles.h"
#include "launcher/patch/compare/StaleFileList.h"
#include "common/patchinfo/InfoLineReader.h"

namespace {

// The value is read into 200 bytes; with "\UpdateList.dat" appended the list's path
// must still fit the 200.
constexpr DWORD kValueBufferSize = 200;
constexpr std::size_t kLongestFolder = 184;

// Which folder a path names, whatever its spelling (case, short names, a trailing
// separator, links): its volume and file index.
struct FolderIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

std::optional<FolderIdentity> IdentifyFolder(const std::string& path)
{
    // Opening a folder takes FILE_FLAG_BACKUP_SEMANTICS; no access right is needed to
    // ask about it, and sharing everything leaves others undisturbed.
    const ScopedHandle folder(::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.IsValid() || !::GetFileInformationByHandle(folder.Get(), &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FolderIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

bool IsCurrentFolder(const std::string& path)
{
    const auto named = IdentifyFolder(path);
    return named && named == IdentifyFolder(".");
}

} // namespace

void RemoveStaleFiles(const std::string& regKey)
{
    const auto folder =
        ReadRegistryDefaultValue(HKEY_CURRENT_USER, regKey, KEY_READ | KEY_WOW64_64KEY, kValueBufferSize);
    if (!folder || folder->size() > kLongestFolder)
        return;
    // The names in the list are deleted here, in the current folder. A list of another
    // installation speaks of that installation's files, not of these.
    if (!IsCurrentFolder(*folder))
        return;
    CStdioFile list;
    if (!InfoLineReader::Open(list, *folder + "\\UpdateList.dat"))
        return;
    ForEachStaleFile(list, [](const std::string& path) {
        // Deleting a file that is already gone, a read-only file or a folder fails and
        // changes nothing; the list goes on.
        try {
            CFile::Remove(path);
        } catch (const CFileException&) {
        }
    });
}
