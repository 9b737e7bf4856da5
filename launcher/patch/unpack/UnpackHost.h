// What the unpacking of a large entry tells the program around it, and asks of it,
// between the pieces it writes: its progress, and whether to go on. The launcher's apply
// pass implements it, so that the window keeps answering and a quit is seen however large
// the entry. Portable.
#pragma once

#include <cstdint>

class UnpackHost {
public:
    // After every piece written: `written` bytes of the entry's `size`.
    virtual void OnUnpacked(std::uint64_t written, std::uint64_t size) = 0;
    // After every piece: whether to go on. False once the application is quitting; the
    // unpacking then ends at once and replaces nothing.
    virtual bool KeepGoing() = 0;

protected:
    ~UnpackHost() = default;
};
