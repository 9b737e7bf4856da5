// Progress of one download as the panel shows it. Portable.
#pragma once

#include <cstdint>
#include <string>

#include "common/http/DownloadHost.h"

// The overall percentage last written to the panel's percent text; one per process,
// 0 at start. The launcher sets it back to 0 when it starts a new patch cycle.
extern int g_nLastPercent;

// (part / whole) * 100 in double precision, dividing first, truncated toward zero, with
// no upper limit: 29 of 100 gives 28, as the division is not exact. A whole of 0 gives
// 100; a result beyond the range of int gives INT_MAX.
int PercentOf(std::uint64_t part, std::uint64_t whole);

// The percent label's text: the number right-aligned in three characters, then "%"
// (7 gives "  7%", 100 gives "100%").
std::string FormatPercentText(int percent);

// Drives the panel's bars and percent text for one download, after every read.
class DownloadProgress {
public:
    // `expectedSize` is the byte count that stands for 100 % on the current-file bar;
    // 0 means unknown: the file bar then shows 100 and nothing else moves.
    DownloadProgress(DownloadHost& host, std::uint32_t expectedSize) noexcept
        : m_host(host), m_nExpectedSize(expectedSize) {}

    // After a read of `bytes` bytes (also after one of 0 bytes).
    void OnRead(std::uint32_t bytes);

private:
    DownloadHost& m_host;
    std::uint32_t m_nExpectedSize;
    std::uint32_t m_nFileBytes = 0;
};
