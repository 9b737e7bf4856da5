#include "common/patchinfo/InfoNumbers.h"

#include <limits>

namespace InfoNumbers {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view& text) noexcept
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
}

// Sign and digits at the front of `text` (blanks already skipped). The magnitude stops
// growing at `limit`, which is enough to tell every overflow; `digits` counts the digits.
struct SignedDigits {
    bool negative = false;
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
};

SignedDigits TakeDigits(std::string_view& text, std::uint64_t limit) noexcept
{
    SignedDigits result;
    std::string_view rest = text;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        result.negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    while (!rest.empty() && IsDigit(rest.front())) {
        const std::uint64_t digit = static_cast<std::uint64_t>(rest.front() - '0');
        result.magnitude = result.magnitude > (limit - digit) / 10 ? limit : result.magnitude * 10 + digit;
        ++result.digits;
        rest.remove_prefix(1);
    }
    if (result.digits > 0)
        text = rest;
    return result;
}

template <typename Int>
Int ToSigned(std::string_view text) noexcept
{
    SkipBlanks(text);
    // One past the largest magnitude is the smallest negative value's magnitude.
    constexpr std::uint64_t kMaxMagnitude = static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1;
    const SignedDigits number = TakeDigits(text, kMaxMagnitude);
    if (number.negative)
        return number.magnitude >= kMaxMagnitude ? std::numeric_limits<Int>::min()
                                                 : static_cast<Int>(-static_cast<Int>(number.magnitude));
    return number.magnitude >= kMaxMagnitude ? std::numeric_limits<Int>::max() : static_cast<Int>(number.magnitude);
}

}  // namespace

bool IsBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::int32_t ToInt32(std::string_view text) noexcept { return ToSigned<std::int32_t>(text); }

std::int64_t ToInt64(std::string_view text) noexcept { return ToSigned<std::int64_t>(text); }

std::optional<std::uint32_t> ScanUnsigned(std::string_view& text) noexcept
{
    std::string_view rest = text;
    SkipBlanks(rest);
    constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    const SignedDigits number = TakeDigits(rest, kLimit);
    if (number.digits == 0)
        return std::nullopt;
    text = rest;
    if (number.magnitude >= kLimit)
        return std::numeric_limits<std::uint32_t>::max();
    const auto value = static_cast<std::uint32_t>(number.magnitude);
    return number.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::string_view ScanToken(std::string_view& text) noexcept
{
    SkipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !IsBlank(text[length]))
        ++length;
    const std::string_view token = text.substr(0, length);
    text.remove_prefix(length);
    return token;
}

}  // namespace InfoNumbers
