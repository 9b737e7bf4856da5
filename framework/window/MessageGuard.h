// The boundary between a window procedure and the program's handlers. No C++ exception
// may cross user32 (in an i686 program the process would end), so every window and
// dialog procedure runs its handling through GuardMessage: an exception that escapes a
// handler ends that message with the framework's default handling, a message box that
// names the error, and the program goes on with the next message.
#pragma once

#include <exception>

// Shows the default error box for the exception being handled. Call only from a catch.
void ReportEscapedException(std::exception_ptr error) noexcept;

template <class Handler, class Result>
Result GuardMessage(Handler&& handler, Result fallback) noexcept
{
    try {
        return handler();
    } catch (...) {
        ReportEscapedException(std::current_exception());
        return fallback;
    }
}
