/*
 * Turns byte counts and seconds into short display text. PaceText takes the average rate since the
 * start, derives the time left from it, and formats both with the other two functions.
 */
#include "publisher/PaceText.h"

#include <cmath>
#include <cstdio>

std::string SizeText(std::uint64_t bytes)
{
    char text[32];
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024.0);
    else if (bytes < 1024ull * 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024));
    else
        std::snprintf(text, sizeof text, "%.2f GB", bytes / (1024.0 * 1024 * 1024));
    return text;
}

std::string DurationText(double seconds)
{
    char text[32];
    if (seconds < 10)
        std::snprintf(text, sizeof text, "%.1f s", seconds);
    else if (seconds < 60)
        std::snprintf(text, sizeof text, "%.0f s", seconds);
    else {
        // Rounded before it is split, so the seconds part never shows 60: 119.7 becomes 120 and
        // prints "2 min 00 s".
        const auto whole = static_cast<unsigned long long>(std::llround(seconds));
        if (whole < 3600)
            std::snprintf(text, sizeof text, "%llu min %02llu s", whole / 60, whole % 60);
        else
            std::snprintf(text, sizeof text, "%llu h %02llu min", whole / 3600, whole / 60 % 60);
    }
    return text;
}

std::string PaceText(std::uint64_t done, std::uint64_t total, double seconds)
{
    // With nothing done the rate would be zero, and the time left a division by it.
    if (seconds < 1.0 || done == 0)
        return "";
    const double rate = static_cast<double>(done) / seconds;
    // The test also keeps the unsigned subtraction from wrapping when `done` has passed `total`.
    const double left = done >= total ? 0.0 : static_cast<double>(total - done) / rate;
    return SizeText(static_cast<std::uint64_t>(rate)) + "/s, " + DurationText(left) + " left";
}
