// Move-only owner of one COM interface pointer: the reference is released once, when
// the owner goes or takes another.
#pragma once

#include <unknwn.h>

#include <utility>

template <class Interface>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ~ComPtr() { Reset(); }

    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }

    Interface* Get() const noexcept { return m_p; }
    Interface* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    // The slot for a call that hands out a new reference; what was held is released first.
    Interface** Out() noexcept
    {
        Reset();
        return &m_p;
    }

    void Reset() noexcept
    {
        if (Interface* p = std::exchange(m_p, nullptr))
            p->Release();
    }

private:
    Interface* m_p = nullptr;
};
