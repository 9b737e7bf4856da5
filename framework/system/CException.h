// Base of the framework's exceptions. They are thrown by value and caught by reference;
// whoever catches one decides what becomes of it. The window-message boundary shows
// GetErrorMessage() to the player.
#pragma once

#include <string>

class CException {
public:
    virtual ~CException() = default;
    // What went wrong, in plain words for a message box.
    virtual std::string GetErrorMessage() const = 0;
};

// Memory for the framework's objects ran out.
class CMemoryException : public CException {
public:
    std::string GetErrorMessage() const override { return "Out of memory."; }
};
