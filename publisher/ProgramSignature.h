// Whether a program of the launcher's install prefix carries our code signature: a valid
// Authenticode signature made by one of the accepted signers. One backend per platform:
// osslsigncode against the signing CA on the host, WinVerifyTrust on Windows.
#pragma once

#include <string>

struct SigningTrust {
    std::string caFile;   // host: the CA (PEM) the signing certificate chains to
    std::string signers;  // ";"-separated SHA-256 thumbprints of the accepted signers
};

// What is wrong with the signature of `path`, or "" when it is ours.
std::string CheckProgramSignature(const std::string& path, const SigningTrust& trust);
