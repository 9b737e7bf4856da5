#include "launcher/patch/cycle/LocalFiles.h"

#include <windows.h>

#include "framework/system/CFileException.h"
#include "framework/system/FileReplace.h"
#include "common/patchinfo/GameFolderNames.h"

bool CopyOverFile(const std::string& from, const std::string& to)
{
    const std::string staged = to + PatchInfo::kCopyEnding;
    DeleteFileAnyway(staged);
    if (!::CopyFileA(from.c_str(), staged.c_str(), FALSE)) {
        DeleteFileAnyway(staged);
        return false;
    }
    try {
        ReplaceFileWith(staged, to);
    } catch (const CFileException&) {
        DeleteFileAnyway(staged);
        return false;
    }
    return true;
}
