/*
 * Reads the trust file at the top of a build tree line by line, each line a key, a blank and a
 * value, and gives back the three values it knows.
 */
#include "publisher/BuildTrust.h"

#include <fstream>

#include "common/text/ListText.h"
#include "publisher/PublishError.h"

BuildTrust ReadBuildTrust(const std::string& buildTree)
{
    const std::string path = buildTree + "/" + kBuildTrustFile;
    std::ifstream in(path);
    if (!in)
        throw PublishError("--trust-from: \"" + path + "\" is missing; build that tree first (./kvl build).");
    BuildTrust trust;
    for (std::string line; std::getline(in, line);) {
        // A line without a blank has no value and is passed over, as are unknown keys below.
        const std::size_t blank = line.find(' ');
        if (line.empty() || line[0] == '#' || blank == std::string::npos)
            continue;
        const std::string key = line.substr(0, blank);
        const std::string value(TrimBlanks(std::string_view(line).substr(blank + 1)));
        // A key that comes twice keeps its last value.
        if (key == "signing-ca")
            trust.signingCa = value;
        else if (key == "signers")
            trust.signers = value;
        else if (key == "publisher-keys")
            trust.publisherKeys = value;
    }
    // Publisher keys may be absent, so they are not checked here.
    if (trust.signingCa.empty() || ListEntries(trust.signers).empty())
        throw PublishError("--trust-from: \"" + path + "\" names no signing CA or no signer.");
    return trust;
}
