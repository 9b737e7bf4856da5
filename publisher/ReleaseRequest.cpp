// What every writing run shares about the release it writes: when it is signed and how
// long it is believed, and the folders the tree keeps for itself.
#include <string_view>

#include "common/signed/ObjectNames.h"
#include "common/signed/UtcText.h"
#include "publisher/PublishError.h"
#include "publisher/Publisher.h"
#include "publisher/ReleaseWriter.h"

namespace {
constexpr std::int64_t kDay = 86400;

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}
}  // namespace

ReleaseRequest ReleaseFor(const PublishRequest& request)
{
    ReleaseRequest release;
    release.version = request.version;
    release.published = UtcNow();
    release.validSeconds = static_cast<std::int64_t>(request.validDays) * kDay;
    release.publisherKey = request.publisherKey;
    return release;
}

void CheckServerFolder(const std::string& serverFolder)
{
    const std::string_view objects(kObjectFolder, sizeof kObjectFolder - 2);
    const std::string_view releases(kReleasesFolder, sizeof kReleasesFolder - 2);
    for (const std::string_view own : {objects, releases, std::string_view("Patchinfo")})
        if (SameNoCase(serverFolder, own))
            throw PublishError("The game's files cannot go to the server folder \"" + serverFolder +
                               "\": the tree keeps its own files there.");
}
