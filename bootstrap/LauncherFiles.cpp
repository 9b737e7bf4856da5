#include "bootstrap/LauncherFiles.h"

#include "common/http/VerifyCodeSignature.h"
#include "framework/CFile.h"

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
