// The Windows build of the publisher signs nothing: the signing is OpenSSL's, which the
// host build links.
#include "publisher/TreeSignature.h"

#include "publisher/PublishError.h"

void CheckPublisherKey(const std::string&)
{
    throw PublishError("This build of kvlpublish cannot sign; publish with the host build to use --publisher-key.");
}

EcSignature SignText(const std::string& keyFile, std::string_view)
{
    CheckPublisherKey(keyFile);
    return {};
}
