#include "launcher/patch/progress/PassRate.h"

#include <cmath>
#include <cstdio>

std::string FormatBytes(std::uint64_t bytes)
{
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%u B", static_cast<unsigned>(bytes));
        return text;
    }
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    // Rounded to three figures, 1023.9 KB would read "1024 KB".
    while (value >= 999.5 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    // Three figures, whatever the unit.
    std::snprintf(text, sizeof text, value < 10.0 ? "%.2f %s" : value < 100.0 ? "%.1f %s" : "%.0f %s", value,
                  units[unit]);
    return text;
}

std::string FormatDuration(std::uint64_t seconds)
{
    char text[32];
    const auto h = static_cast<unsigned long long>(seconds / 3600);
    const auto m = static_cast<unsigned>(seconds / 60 % 60);
    const auto s = static_cast<unsigned>(seconds % 60);
    if (h)
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", h, m, s);
    else
        std::snprintf(text, sizeof text, "%u:%02u", m, s);
    return text;
}

void PassRate::Start(std::uint64_t nowMs, std::uint64_t totalBytes)
{
    m_startMs = nowMs;
    m_totalBytes = totalBytes;
    m_textMs = nowMs;
    m_samples[0] = {nowMs, 0};
    m_first = 0;
    m_count = 1;
    m_text.clear();
}

double PassRate::Speed(const Sample& now) const
{
    const Sample& oldest = m_samples[m_first];
    if (now.ms < oldest.ms + 1000 || now.bytes < oldest.bytes)
        return 0.0;
    return static_cast<double>(now.bytes - oldest.bytes) * 1000.0 / static_cast<double>(now.ms - oldest.ms);
}

bool PassRate::Update(std::uint64_t nowMs, std::uint64_t passBytes)
{
    const Sample now{nowMs, passBytes};
    const Sample& newest = m_samples[(m_first + m_count - 1) % kSamples];
    if (nowMs >= newest.ms + kSampleMs) {
        if (m_count == kSamples) {
            m_first = (m_first + 1) % kSamples;
            --m_count;
        }
        m_samples[(m_first + m_count) % kSamples] = now;
        ++m_count;
    }
    if (nowMs < m_textMs + kTextEveryMs)
        return false;
    m_textMs = nowMs;

    const double speed = Speed(now);
    const std::uint64_t left = m_totalBytes > passBytes ? m_totalBytes - passBytes : 0;
    std::string text;
    if (speed > 0.0) {
        text = FormatBytes(static_cast<std::uint64_t>(speed)) + "/s   " + FormatBytes(left) + " left";
        if (nowMs >= m_startMs + kNoTimeLeftBeforeMs)
            text += "   " + FormatDuration(static_cast<std::uint64_t>(std::ceil(static_cast<double>(left) / speed))) +
                    " left";
    }
    if (text == m_text)
        return false;
    m_text = std::move(text);
    return true;
}
