// The Windows build of the publisher signs nothing (TreeSignatureWin.cpp refuses a key
// before these are asked), so it has no key to compare.
#include "publisher/PublisherKeyCheck.h"

#include "publisher/TreeSignature.h"

bool KeySignedManifest(const std::string& keyFile, const std::string&, const std::string&)
{
    CheckPublisherKey(keyFile);
    return false;
}

std::string PublicKeyHex(const std::string& keyFile)
{
    CheckPublisherKey(keyFile);
    return "";
}
