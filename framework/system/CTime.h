// A calendar time: a 64-bit count of seconds since 1970-01-01 00:00 UTC.
// 64-bit everywhere, since time_t is 32-bit on the i686 runtime.
#pragma once

#include <cstdint>

class CTime {
public:
    constexpr CTime() noexcept = default;
    constexpr explicit CTime(std::int64_t seconds) noexcept : m_time(seconds) {}

    // The current time. Not named GetCurrentTime: <windows.h> makes that a macro.
    static CTime Now() noexcept;

    constexpr std::int64_t GetTime() const noexcept { return m_time; }
    friend constexpr bool operator==(CTime, CTime) noexcept = default;

private:
    std::int64_t m_time = 0;
};
