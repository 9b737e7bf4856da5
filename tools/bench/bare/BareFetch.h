// One WinINet session and connection for a bare program, and fetches through it: one
// request per file with the launcher's request flags, reads of a given size, one
// WriteFile each. Any failure ends the program with a message. Blocking, or, as the
// launcher runs it, asynchronous: every call that does not complete at once is waited
// for with a time-out (no window, so a plain wait).
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <wininet.h>

class BareConnection {
public:
    // `host` is "name" or "name:port".
    explicit BareConnection(std::string host, bool async = false);
    ~BareConnection();
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    // `object` (below the server root) into `path`, in reads of `buffer.size()` bytes;
    // returns the bytes stored.
    unsigned long long Fetch(const std::string& object, const std::string& path, std::vector<char>& buffer);

    // How many calls did not complete at once and were waited for.
    unsigned long Waits() const { return m_waits; }

private:
    // The outcome of a call that completes later, as WinINet reports it.
    struct Pending {
        HANDLE done = nullptr;
        DWORD result = 0;
    };
    static void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD);
    // Whether a call that returned `started` succeeded, once it completed.
    bool Settle(BOOL started);

    bool m_async;
    Pending m_pending;
    unsigned long m_waits = 0;
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
};

[[noreturn]] void BareFail(const std::string& what);
