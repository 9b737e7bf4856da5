// The fixed part of a ZIP header, read from the archive in one piece and taken apart here
// field by field, low byte first. Portable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t Size>
class RecordFields {
public:
    // The record's bytes, filled by the caller's one read.
    unsigned char* data() noexcept { return m_bytes.data(); }
    static constexpr std::uint32_t size() noexcept { return static_cast<std::uint32_t>(Size); }

    // The next field; fields are taken in the order they are stored.
    std::uint16_t U16() noexcept
    {
        const std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_next] | (m_bytes[m_next + 1] << 8));
        m_next += 2;
        return value;
    }
    std::uint32_t U32() noexcept
    {
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | (high << 16);
    }

private:
    std::array<unsigned char, Size> m_bytes{};
    std::size_t m_next = 0;
};
