/*
 * Writes digest bytes as hex and looks a thumbprint up among the list's entries, folding only
 * ASCII letters so that the locale plays no part.
 */
#include "common/http/SignerList.h"

#include "common/text/ListText.h"

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}
}

std::string ToHex(const unsigned char* bytes, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first: the byte 0x3A gives "3", then "a".
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

bool IsListedSigner(std::string_view thumbprint, std::string_view list)
{
    thumbprint = TrimBlanks(thumbprint);
    // An empty thumbprint is what a failed hash yields, so it must never count as listed.
    if (thumbprint.empty())
        return false;
    for (const std::string_view entry : ListEntries(list))
        if (EqualNoCase(entry, thumbprint))
            return true;
    return false;
}
