// Progress of the download-and-apply pass as the panel shows it: the current file's bar,
// the overall bar and the percent label. The launcher's side of a download: the
// downloader only says how many bytes of a file have arrived. Portable.
#pragma once

#include <cstdint>
#include <string>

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

// The panel's two bars and its percent label.
class ProgressBars {
public:
    virtual void SetFileProgress(int percent) = 0;
    virtual void SetTotalProgress(int percent) = 0;
    virtual void SetPercentText(const std::string& text) = 0;

protected:
    ~ProgressBars() = default;
};

// Where one download of the pass stands after a read (also after one of 0 bytes).
struct DownloadFigures {
    std::uint32_t fileBytes;     // bytes of the current file received so far
    std::uint32_t expectedSize;  // what stands for 100 % of the file; 0: unknown
    std::uint32_t doneBytes;     // archive sizes of the files applied before it (m_nDoneBytes)
    std::uint32_t totalBytes;    // archive sizes of every listed file (m_nTotalBytes)
};

// Sets the bars after a read. With an unknown expected size the file bar shows 100 and
// nothing else moves. The overall figure may pass 100 (the update list's sizes can be
// smaller than the archives); the label is set only when that figure changes.
void ShowDownloadProgress(ProgressBars& bars, const DownloadFigures& figures);
