// The support log's line for one download: its address, the status, the body's bytes,
// how long it took and how it ended. Only the address of a request is logged, never a
// header. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/http/CHTTPDown.h"

// Started when a download begins.
class RequestTimer {
public:
    RequestTimer() noexcept : m_start(::GetTickCount64()) {}
    ULONGLONG ElapsedMs() const noexcept { return ::GetTickCount64() - m_start; }

private:
    ULONGLONG m_start;
};

// `status` 0: no answer came.
void LogRequest(const std::string& address, int status, std::uint64_t bytes, const RequestTimer& timer,
                CHTTPDown::Result result);
