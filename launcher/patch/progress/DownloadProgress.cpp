#include "launcher/patch/progress/DownloadProgress.h"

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

void ShowDownloadProgress(ProgressBars& bars, const DownloadFigures& figures)
{
    if (figures.expectedSize == 0) {
        bars.SetFileProgress(100);
        return;
    }
    bars.SetFileProgress(std::min(PercentOf(figures.fileBytes, figures.expectedSize), 100));

    // The sum is taken in 64 bits so that it cannot wrap.
    const std::uint64_t done = std::uint64_t{figures.doneBytes} + figures.fileBytes;
    const int totalPercent = PercentOf(done, figures.totalBytes);
    bars.SetTotalProgress(totalPercent);

    // Formatting and setting the label costs more than a read; do it only on a change.
    if (totalPercent != g_nLastPercent) {
        g_nLastPercent = totalPercent;
        bars.SetPercentText(FormatPercentText(totalPercent));
    }
}
