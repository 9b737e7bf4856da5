// The signature check on Windows: the players' own check, WinVerifyTrust and the build's
// accepted signers (KVL_SIGNER_SHA256); the trust given on the command line is the host's.
#include "publisher/ProgramSignature.h"

#include "common/http/VerifyCodeSignature.h"

std::string CheckProgramSignature(const std::string& path, const SigningTrust&)
{
    if (VerifyCodeSignature(path) == 1)
        return "";
    return "it does not carry a valid signature of an accepted signer";
}
