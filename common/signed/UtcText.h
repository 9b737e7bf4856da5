// Moments in UTC as the release statement writes them: "2027-01-22T10:00:00Z" (ISO 8601,
// seconds, always UTC), held as seconds since 1970-01-01 00:00 UTC. Portable: the clock
// of the time zone never takes part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The text of `seconds`, for the years 1970 to 9999.
std::string FormatUtc(std::int64_t seconds);

// The moment that `text` writes, or nothing for any text of another form (a date that
// does not exist, such as February 30th, included).
std::optional<std::int64_t> ParseUtc(std::string_view text);

// Now, by this machine's clock.
std::int64_t UtcNow();
