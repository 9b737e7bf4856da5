// Owners for fibers: one made with CreateFiberEx, deleted with DeleteFiber, and the
// thread's own fiber, which the thread becomes for as long as the owner lives when it was
// not one already. Windows only.
#pragma once

#include <utility>

#include <windows.h>

#include "framework/system/UniqueHandle.h"

// A fiber may be deleted only while it is not running, and only when nothing on its stack
// still needs its destructor to run: the code that owns one lets it reach such a point first.
struct FiberTraits {
    using Handle = void*;
    static Handle Null() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::DeleteFiber(h); }
};
using ScopedFiber = UniqueHandle<FiberTraits>;

class ThreadFiber {
public:
    ThreadFiber() noexcept
    {
        m_fiber = ::ConvertThreadToFiber(nullptr);
        m_bConverted = m_fiber != nullptr;
        if (!m_fiber && ::GetLastError() == ERROR_ALREADY_FIBER)
            m_fiber = CurrentFiber();
    }
    ~ThreadFiber()
    {
        if (m_bConverted)
            ::ConvertFiberToThread();
    }
    ThreadFiber(const ThreadFiber&) = delete;
    ThreadFiber& operator=(const ThreadFiber&) = delete;
    ThreadFiber(ThreadFiber&& other) noexcept
        : m_fiber(std::exchange(other.m_fiber, nullptr)), m_bConverted(std::exchange(other.m_bConverted, false))
    {
    }
    ThreadFiber& operator=(ThreadFiber&&) = delete;

    // Null when the thread could not become a fiber.
    void* Get() const noexcept { return m_fiber; }

private:
    // GetCurrentFiber, out of line (Fibers.cpp says why).
    static void* CurrentFiber() noexcept;

    void* m_fiber = nullptr;
    bool m_bConverted = false;
};
