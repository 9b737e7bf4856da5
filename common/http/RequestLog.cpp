#include "common/http/RequestLog.h"

#include "common/log/SupportLog.h"

namespace {
const char* ResultName(CHTTPDown::Result result)
{
    switch (result) {
    case CHTTPDown::Result::stored:
        return "stored";
    case CHTTPDown::Result::empty:
        return "empty";
    case CHTTPDown::Result::quitting:
        return "stopped: quitting";
    case CHTTPDown::Result::failed:
        break;
    }
    return "failed";
}
}  // namespace

void LogRequest(const std::string& address, int status, std::uint64_t bytes, const RequestTimer& timer,
                CHTTPDown::Result result)
{
    SupportLog::Write("GET " + address + ": " + (status ? std::to_string(status) : std::string("no answer")) +
                      ", " + std::to_string(bytes) + " bytes, " + std::to_string(timer.ElapsedMs()) + " ms, " +
                      ResultName(result));
}
