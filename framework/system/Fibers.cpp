#include "framework/system/Fibers.h"

// GCC takes GetCurrentFiber's read of the thread block, at its fixed offset from the
// segment's start, for an access out of an array's bounds.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif

void* ThreadFiber::CurrentFiber() noexcept { return ::GetCurrentFiber(); }
