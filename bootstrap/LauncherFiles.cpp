/*
 * Checks the launcher's files in the current folder afresh on each call, and clears working files
 * without touching the installed ones.
 */
#include "bootstrap/LauncherFiles.h"

#include <windows.h>

#include "framework/system/StagedFile.h"
#include "common/http/VerifyCodeSignature.h"
#include "framework/system/CFile.h"
#include "framework/system/FileReplace.h"
#include "common/patchinfo/GameFolderNames.h"

bool LauncherPresent()
{
    // Read mode without a share flag asks for the file unshared, as the framework's
    // default does; the file is closed again at once.
    CFile launcher;
    // False also when another process holds the file open, not just when it is missing.
    return launcher.Open(PatchInfo::kLauncherFile, CFile::modeRead);
}

bool LauncherProgramsTrusted()
{
    return VerifyCodeSignature(PatchInfo::kLauncherFile) && VerifyCodeSignature(PatchInfo::kDecoderFile);
}

bool LauncherSetWhole()
{
    // The skin only has to exist; signatures are checked last, once both cheaper tests pass.
    return LauncherPresent() && ::GetFileAttributesA(PatchInfo::kSkinFile) != INVALID_FILE_ATTRIBUTES &&
           LauncherProgramsTrusted();
}

void RemoveLeftoverWorkingFiles()
{
    for (const char* name : {PatchInfo::kLauncherFile, PatchInfo::kDecoderFile, PatchInfo::kSkinFile}) {
        const std::string fetched = std::string(name) + PatchInfo::kFetchedEnding;
        DeleteFileAnyway(fetched);
        // Endings add up: the partial file is named after the fetched copy, not the installed
        // file.
        DeleteFileAnyway(fetched + PatchInfo::kPartEnding);
    }
    DeleteFileAnyway(PatchInfo::kServerPatcherFile);
    DeleteFileAnyway(std::string(PatchInfo::kServerPatcherFile) + PatchInfo::kPartEnding);
}
