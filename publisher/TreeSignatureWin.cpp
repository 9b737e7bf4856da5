// The Windows build of the publisher signs nothing: the signing is OpenSSL's, which the
// host build links.
#include "publisher/TreeSignature.h"

#include "publisher/PublishError.h"

void CheckPublisherKey(const std::string&)
{
    throw PublishError("This build of kvlpublish cannot sign; publish with the host build to use --publisher-key.");
}

void SignStagedTree(StagedTree&, const std::string& keyFile) { CheckPublisherKey(keyFile); }
