/*
 * Turns manifest text into a lookup from file name to size and digest, and writes single records
 * in the same form. Parse checks the header, then cuts the text line by line and gives up on the
 * whole manifest at the first bad record, so a caller never holds part of a list. Find then
 * answers from the finished map.
 */
#include "common/signed/PatchManifest.h"

#include "common/signed/DecimalText.h"

namespace {

// The next line of `text` without its line end; `text` moves past it.
std::string_view NextLine(std::string_view& text)
{
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}


bool IsPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

std::optional<PatchManifest> PatchManifest::Parse(std::string_view text)
{
    if (NextLine(text) != kHeader)
        return std::nullopt;
    PatchManifest manifest;
    // A header alone gives an empty manifest, while an empty line between records has no blank in
    // it and fails the whole text.
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        const auto firstBlank = line.find(' ');
        if (firstBlank == std::string_view::npos)
            return std::nullopt;
        // The first two blanks alone separate fields, so a name may hold blanks itself: "<hex> 12
        // data/a b.txt" gives the name "data/a b.txt".
        const auto secondBlank = line.find(' ', firstBlank + 1);
        if (secondBlank == std::string_view::npos)
            return std::nullopt;
        const auto digest = ParseDigest(line.substr(0, firstBlank));
        const auto size = ParseDecimal(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
        const std::string_view name = line.substr(secondBlank + 1);
        if (!digest || !size || !IsPlainName(name))
            return std::nullopt;
        // A name listed twice could say two things; neither is believed.
        if (!manifest.m_records.emplace(std::string(name), ManifestRecord{*digest, *size}).second)
            return std::nullopt;
    }
    return manifest;
}

const ManifestRecord* PatchManifest::Find(std::string_view name) const
{
    const auto found = m_records.find(std::string(name));
    // The pointer leads into the map, so it must not be used once this manifest is gone.
    return found == m_records.end() ? nullptr : &found->second;
}

std::string PatchManifest::Line(const ManifestRecord& record, std::string_view name)
{
    return DigestHex(record.digest) + " " + std::to_string(record.size) + " " + std::string(name) + "\n";
}
