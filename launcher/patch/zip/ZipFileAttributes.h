// Gives an extracted file the attributes that its archive entry records.
#pragma once

#include <cstdint>
#include <string>

// `attributes` is the entry's whole external-attribute value, taken as Windows file
// attributes. Whether the system accepts them is not examined.
void ApplyFileAttributes(const std::string& path, std::uint32_t attributes) noexcept;
