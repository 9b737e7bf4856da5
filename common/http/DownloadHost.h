// What the launcher's form of the downloader tells the program around it, and asks of
// it, between the reads of a body. The launcher's patch cycle implements it; the
// bootstrap has none. Portable.
#pragma once

#include <cstdint>

class SignalWait;

class DownloadHost {
public:
    // After every read of a download that shows progress, also after one of 0 bytes:
    // `fileBytes` of the body have arrived so far, of the `expectedSize` that the caller
    // named for the whole file.
    virtual void OnBytesArrived(std::uint32_t fileBytes, std::uint32_t expectedSize) = 0;
    // After every read: whether to go on. False once the application is quitting, and on
    // every later call; the download then ends at once. The host has then given up its
    // own work too (the launcher's list of files to fetch).
    virtual bool KeepGoing() = 0;
    // How the download waits for the server between two questions: null (the default)
    // blocks the thread for that while; a host that runs several downloads on one thread
    // gives its own, which lets the others go on meanwhile.
    virtual SignalWait* SharedWait() noexcept { return nullptr; }

protected:
    ~DownloadHost() = default;
};
