// The list of certificates whose code signatures the programs accept, as the build
// setting gives it: SHA-256 thumbprints in hex, separated by ";". Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lower-case hex of `size` bytes.
std::string ToHex(const unsigned char* bytes, std::size_t size);

// True when `thumbprint` (hex) is one of the entries of `list`. Letters compare without
// regard to case; blanks around an entry are ignored; empty entries match nothing.
bool IsListedSigner(std::string_view thumbprint, std::string_view list);
