// Numbers in the patch information files, read the way the C runtime's atoi and
// scanf read them: leading blanks skipped, an optional sign, decimal digits, anything
// else ends the number. The runtime leaves overflow undefined or to the platform; here
// it is fixed, so that a hostile file gives the same numbers on every build. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace InfoNumbers {

// The blanks that the runtime's number readers skip: space, \t, \n, \v, \f, \r.
bool IsBlank(char c) noexcept;

// atoi: no digits give 0; a value beyond the 32-bit range gives INT32_MAX or INT32_MIN.
std::int32_t ToInt32(std::string_view text) noexcept;

// _atoi64: the same rule in 64 bits.
std::int64_t ToInt64(std::string_view text) noexcept;

// One "%u" conversion at the front of `text`: leading blanks skipped, an optional sign,
// then at least one digit. The value follows strtoul on a 32-bit unsigned long, as the
// Windows runtime does: beyond the range gives UINT32_MAX, a minus sign negates modulo
// 2^32. No digits: nullopt, and `text` is left as it was. Otherwise `text` is advanced
// past the digits.
std::optional<std::uint32_t> ScanUnsigned(std::string_view& text) noexcept;

// One "%s" conversion: leading blanks skipped, then the run of characters up to the next
// blank. Empty when only blanks remain. `text` is advanced past the token.
std::string_view ScanToken(std::string_view& text) noexcept;

}  // namespace InfoNumbers
