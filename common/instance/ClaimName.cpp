#include "common/instance/ClaimName.h"

#include <cstdint>
#include <cstdio>

std::string ClaimNameOf(std::u16string folder)
{
    // "C:\" keeps its separator: without it, it would name the drive's current folder.
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    // FNV-1a over the code units, 64 bits: a collision would only keep two launchers of
    // different folders from running at once.
    std::uint64_t hash = 14695981039346656037ull;
    for (char16_t unit : folder) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<std::uint32_t>(unit) >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "Local\\ZervaKVL.%016llx", static_cast<unsigned long long>(hash));
    return text;
}
