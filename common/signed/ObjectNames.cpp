#include "common/signed/ObjectNames.h"

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Ending(std::string_view name)
{
    const auto slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    const std::string_view ending = last.substr(dot);
    if (ending.size() < 2 || ending.size() > 5)
        return {};
    for (std::size_t i = 1; i < ending.size(); ++i)
        if (!IsAsciiLetterOrDigit(ending[i]))
            return {};
    return ending;
}

} // namespace

std::string ObjectName(const Sha256Digest& digest, std::string_view treeName)
{
    if (IsObjectAddress(treeName))
        return std::string(treeName);
    const std::string hex = DigestHex(digest);
    return std::string(kObjectFolder) + hex.substr(0, 2) + "/" + hex + std::string(Ending(treeName));
}

std::string DeltaObjectName(const Sha256Digest& from, const Sha256Digest& to)
{
    const std::string toHex = DigestHex(to);
    return std::string(kObjectFolder) + toHex.substr(0, 2) + "/" + DigestHex(from) + "-" + toHex + ".zst";
}

bool IsObjectAddress(std::string_view name)
{
    return name.substr(0, sizeof kObjectFolder - 1) == kObjectFolder;
}

std::optional<Sha256Digest> DeltaTarget(std::string_view name)
{
    constexpr std::size_t kHex = 64;
    constexpr std::string_view kEnding = ".zst";
    // "Objects/" + 2 + "/" + from + "-" + to + ".zst"
    const std::size_t folder = sizeof kObjectFolder - 1;
    if (!IsObjectAddress(name) || name.size() != folder + 3 + kHex + 1 + kHex + kEnding.size() ||
        name[folder + 2] != '/' || name[folder + 3 + kHex] != '-' || name.substr(name.size() - kEnding.size()) != kEnding)
        return std::nullopt;
    const std::string_view toHex = name.substr(folder + 3 + kHex + 1, kHex);
    if (!ParseDigest(name.substr(folder + 3, kHex)) || name.substr(folder, 2) != toHex.substr(0, 2))
        return std::nullopt;
    return ParseDigest(toHex);
}
