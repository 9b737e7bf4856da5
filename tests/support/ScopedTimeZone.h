// Sets the C runtime's time zone while it lives, and puts the previous one back.
// `zone` is in the runtime's own TZ syntax; "KST-9", "EST5EDT" and "UTC0" mean the same
// in msvcrt and in glibc.
#pragma once

#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};
