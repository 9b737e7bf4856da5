// The pass's transfer line for the player: the speed, smoothed over about 5 s, the bytes
// left of the pass and the time left. The pass reports every read; the line's text
// changes at most twice a second, so that it can be read. Portable: the caller passes
// the time.
#pragma once

#include <cstdint>
#include <string>

class PassRate {
public:
    // A pass of `totalBytes` to fetch begins at `nowMs`; the line is empty until
    // something is known.
    void Start(std::uint64_t nowMs, std::uint64_t totalBytes);
    // `passBytes` of the pass have arrived by `nowMs`. True when the line's text changed.
    bool Update(std::uint64_t nowMs, std::uint64_t passBytes);
    // The line as it stands: "85.3 KB/s   1.20 MB left   0:16 left", the last part left
    // out during the pass's first 3 s and while the speed is not known.
    const std::string& Text() const noexcept { return m_text; }

private:
    static constexpr std::uint64_t kSampleMs = 250;
    static constexpr std::uint64_t kWindowMs = 5000;
    static constexpr int kSamples = static_cast<int>(kWindowMs / kSampleMs) + 1;
    static constexpr std::uint64_t kTextEveryMs = 500;
    static constexpr std::uint64_t kNoTimeLeftBeforeMs = 3000;

    struct Sample {
        std::uint64_t ms, bytes;
    };
    // Bytes a second over the samples kept; 0 while they span less than a second.
    double Speed(const Sample& now) const;

    std::uint64_t m_startMs = 0;
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_textMs = 0;
    // A ring of the samples of the last 5 s, one every 250 ms: no allocation per read.
    Sample m_samples[kSamples]{};
    int m_first = 0, m_count = 0;
    std::string m_text;
};

// "512 B", "85.3 KB", "1.20 MB", "2.05 GB" (1 KB = 1024 bytes).
std::string FormatBytes(std::uint64_t bytes);
// "0:16", "12:05", "1:02:33".
std::string FormatDuration(std::uint64_t seconds);
