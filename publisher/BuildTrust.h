// What a Windows build tree's programs accept, as the build writes it for the publisher
// ("kvlpublish-trust.txt" at the top of the tree): the CA their signing certificate
// chains to, the signers' thumbprints and the publisher keys. With it the publisher checks
// the launcher's files against exactly the programs it publishes.
#pragma once

#include <string>

struct BuildTrust {
    std::string signingCa;
    std::string signers;        // ";"-separated SHA-256 thumbprints
    std::string publisherKeys;  // ";"-separated hex of each DER SubjectPublicKeyInfo; may be empty
};

inline constexpr char kBuildTrustFile[] = "kvlpublish-trust.txt";

// Reads the trust file of the build tree `buildTree`. Throws PublishError when it is
// missing or names no CA or no signer.
BuildTrust ReadBuildTrust(const std::string& buildTree);
