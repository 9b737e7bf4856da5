// Move-only owner of one platform handle. Traits give the handle type, the value that
// means "none" and how to release it:
//   struct Traits { using Handle = ...; static Handle Null(); static bool IsValid(Handle);
//                   static void Close(Handle); };
// Closing never changes the thread's last error, so an owner may end between a failing
// call and the code that reads why it failed.
#pragma once

#include <utility>

#include "framework/system/LastErrorKeeper.h"

template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept : m_handle(Traits::Null()) {}
    explicit UniqueHandle(Handle handle) noexcept : m_handle(handle) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    bool IsValid() const noexcept { return Traits::IsValid(m_handle); }
    explicit operator bool() const noexcept { return IsValid(); }
    Handle Get() const noexcept { return m_handle; }

    // Gives the handle up without closing it; the caller owns it from here on.
    [[nodiscard]] Handle Release() noexcept { return std::exchange(m_handle, Traits::Null()); }

    // Closes the handle held (if any) and takes `handle`. Taking the handle it already
    // holds changes nothing: closing it would leave the owner holding a closed handle,
    // whose number the system may hand out again to somebody else.
    void Reset(Handle handle = Traits::Null()) noexcept
    {
        if (handle == m_handle)
            return;
        Handle old = std::exchange(m_handle, handle);
        if (Traits::IsValid(old)) {
            const LastErrorKeeper keep;
            Traits::Close(old);
        }
    }

private:
    Handle m_handle;
};
