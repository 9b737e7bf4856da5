/*
 * Turns manifest text into a table from name to digest and size, and writes single records in the
 * same form. Parse takes lines off the front of one view, splits each at its first two blanks and
 * gives up at the first line that fails, so a caller gets a complete manifest or none. The table
 * holds its own copies of the names, so the text need not outlive it.
 */
#include "common/signed/PatchManifest.h"

namespace {

// The next line of `text` without its line end; `text` moves past it.
std::string_view NextLine(std::string_view& text)
{
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line end the rest of the text is the line and the view becomes empty, which ends
    // the loop in Parse. A final "\n" also leaves nothing, so it adds no empty line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::optional<std::uint64_t> ParseSize(std::string_view digits)
{
    // Sizes of files the programs write; 20 digits would already overflow.
    if (digits.empty() || digits.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

bool IsPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters.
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
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        // An empty line has no blank either, so it fails the whole text.
        const auto firstBlank = line.find(' ');
        if (firstBlank == std::string_view::npos)
            return std::nullopt;
        const auto secondBlank = line.find(' ', firstBlank + 1);
        if (secondBlank == std::string_view::npos)
            return std::nullopt;
        const auto digest = ParseDigest(line.substr(0, firstBlank));
        const auto size = ParseSize(line.substr(firstBlank + 1, secondBlank - firstBlank - 1));
        // Only the first two blanks separate, so a name may hold blanks: after the digest, "12 a
        // b.txt" gives size 12 and name "a b.txt".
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
    return found == m_records.end() ? nullptr : &found->second;
}

std::string PatchManifest::Line(const ManifestRecord& record, std::string_view name)
{
    return DigestHex(record.digest) + " " + std::to_string(record.size) + " " + std::string(name) + "\n";
}
