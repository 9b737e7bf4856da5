#include "bootstrap/LauncherFiles.h"

#include <windows.h>

#include "framework/StagedFile.h"
#include "common/http/VerifyCodeSignature.h"
#include "framework/CFile.h"
#include "framework/FileReplace.h"

bool LauncherPresent()
{
    // Read mode without a share flag asks for the file unshared, as the framework's
    // default does; the file is closed again at once.
    CFile launcher;
    return launcher.Open(kLauncherFile, CFile::modeRead);
}

bool LauncherProgramsTrusted()
{
    return VerifyCodeSignature(kLauncherFile) && VerifyCodeSignature(kDecoderFile);
}

bool LauncherSetWhole()
{
    return LauncherPresent() && ::GetFileAttributesA(kSkinFile) != INVALID_FILE_ATTRIBUTES &&
           LauncherProgramsTrusted();
}

void RemoveLeftoverWorkingFiles()
{
    for (const char* name : {kLauncherFile, kDecoderFile, kSkinFile}) {
        const std::string fetched = std::string(name) + kFetchedSuffix;
        DeleteFileAnyway(fetched);
        DeleteFileAnyway(fetched + StagedFile::kSuffix);
    }
    DeleteFileAnyway(kServerPatcherFile);
    DeleteFileAnyway(std::string(kServerPatcherFile) + StagedFile::kSuffix);
}
