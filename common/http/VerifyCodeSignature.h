// Checks a fetched program file before it is started or put in place of a program.
#pragma once

#include <string>

// 1 when the platform's Authenticode check (WinVerifyTrust, no user interface, no
// revocation look-up on the network) accepts the file's signature AND the signing
// certificate's SHA-256 thumbprint is one of those listed in the build setting
// KVL_SIGNER_SHA256. 0 otherwise, also when the file is missing or unsigned. The patch
// server is reached over plain HTTP, so a valid signature from anybody else must not pass.
int VerifyCodeSignature(const std::string& path);
