// Keeps the calling thread's last error (GetLastError on Windows, errno on the host) as it
// was when the keeper was made, whatever the calls made during its life do to it. Clean-up
// such as closing a handle runs between a failing call and the code that asks why it
// failed, and must not change the answer.
//
// Header-only and without <windows.h>, like UniqueHandle.h that uses it: that header's
// macros would rename members of portable classes. The two calls are declared here just
// as the Windows headers declare them, so either may come first.
#pragma once

#ifdef _WIN32
extern "C" {
__declspec(dllimport) unsigned long __stdcall GetLastError(void);
__declspec(dllimport) void __stdcall SetLastError(unsigned long code);
}
#else
#include <cerrno>
#endif

class LastErrorKeeper {
public:
#ifdef _WIN32
    LastErrorKeeper() noexcept : m_code(::GetLastError()) {}
    ~LastErrorKeeper() { ::SetLastError(m_code); }
#else
    LastErrorKeeper() noexcept : m_code(errno) {}
    ~LastErrorKeeper() { errno = m_code; }
#endif
    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
#ifdef _WIN32
    unsigned long m_code;
#else
    int m_code;
#endif
};
