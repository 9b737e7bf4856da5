#include "common/http/DownloadProgress.h"

#include <algorithm>
#include <climits>
#include <cstdio>

int g_nLastPercent = 0;

int PercentOf(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return 100;
    // Dividing first is part of the figure the player sees: 29 / 100 is not exact in
    // binary, so 29 bytes of 100 show as 28.
    const double percent = (static_cast<double>(part) / static_cast<double>(whole)) * 100.0;
    if (percent >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(percent);
}

std::string FormatPercentText(int percent)
{
    char text[16];
    std::snprintf(text, sizeof text, "%3.0d%%", percent);
    return text;
}

void DownloadProgress::OnRead(std::uint32_t bytes)
{
    if (m_nExpectedSize == 0) {
        m_host.SetFileProgress(100);
        return;
    }
    m_nFileBytes += bytes;
    m_host.SetFileProgress(std::min(PercentOf(m_nFileBytes, m_nExpectedSize), 100));

    // The archive sizes in the update list may be smaller than the archives themselves,
    // so the overall figure is allowed past 100. The sum is taken in 64 bits so that it
    // cannot wrap.
    const std::uint64_t done = std::uint64_t{m_host.GetDoneBytes()} + m_nFileBytes;
    const int totalPercent = PercentOf(done, m_host.GetTotalBytes());
    m_host.SetTotalProgress(totalPercent);

    // Formatting and setting the label costs more than a read; do it only on a change.
    if (totalPercent != g_nLastPercent) {
        g_nLastPercent = totalPercent;
        m_host.SetPercentText(FormatPercentText(totalPercent));
    }
}
