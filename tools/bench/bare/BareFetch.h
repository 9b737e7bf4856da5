// One WinINet session and connection for a bare program, and fetches through it: one
// request per file with the launcher's request flags, reads of a given size, one
// WriteFile each. Any failure ends the program with a message.
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <wininet.h>

class BareConnection {
public:
    // `host` is "name" or "name:port".
    explicit BareConnection(std::string host);
    ~BareConnection();
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    // `object` (below the server root) into `path`, in reads of `buffer.size()` bytes;
    // returns the bytes stored.
    unsigned long long Fetch(const std::string& object, const std::string& path, std::vector<char>& buffer);

private:
    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
};

[[noreturn]] void BareFail(const std::string& what);
