// What the launcher's form of the downloader needs from the program around it: the main
// window's message pump and patch data, its byte totals, and the panel's progress
// display. The launcher's main window implements it; the bootstrap has none. Portable.
#pragma once

#include <cstdint>
#include <string>

class DownloadHost {
public:
    // Dispatches every waiting window message. False once the application is quitting;
    // from then on every call returns false.
    virtual bool PumpWaitingMessages() = 0;
    // Deletes the temporary update list and empties the list of files to fetch.
    virtual void ReleasePatchData() = 0;

    // Sum of the archive sizes of every file in the update list (m_nTotalBytes).
    virtual std::uint32_t GetTotalBytes() const = 0;
    // Sum of the archive sizes of the files already applied in this pass (m_nDoneBytes).
    virtual std::uint32_t GetDoneBytes() const = 0;

    // The panel's current-file bar, overall bar and percent label.
    virtual void SetFileProgress(int percent) = 0;
    virtual void SetTotalProgress(int percent) = 0;
    virtual void SetPercentText(const std::string& text) = 0;

protected:
    ~DownloadHost() = default;
};
