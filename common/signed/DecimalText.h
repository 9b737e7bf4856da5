// Whole numbers as the signed files write them: decimal digits only. Portable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The number `digits` stands for: one to 19 decimal digits and nothing else (20 digits
// could already overflow); nothing otherwise.
std::optional<std::uint64_t> ParseDecimal(std::string_view digits);
