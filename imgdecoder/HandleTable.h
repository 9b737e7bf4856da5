// Objects handed out to callers as 32-bit handles: numbers, not addresses, so that a
// stale or made-up handle finds nothing instead of reaching into memory. Numbers are
// never used twice.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

template <class T>
class HandleTable {
public:
    // The new object's handle (never 0).
    DWORD Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return static_cast<DWORD>(m_items.size());
    }

    // The object of `handle`, or null when there is none (any more).
    T* Find(DWORD handle) const
    {
        if (handle == 0 || handle > m_items.size())
            return nullptr;
        return m_items[handle - 1].get();
    }

    // Destroys the object of `handle`; false when there was none.
    bool Remove(DWORD handle)
    {
        if (Find(handle) == nullptr)
            return false;
        m_items[handle - 1].reset();
        return true;
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
