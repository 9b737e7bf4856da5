// Two controls of one class and style side by side in a parent window of their own: one
// for the object under test to bind, one left as the system made it, so that their
// answers and pixels can be compared. The parent goes with it, and the controls with it.
#pragma once

#include <windows.h>

struct ControlShape {
    const char* className;
    DWORD style;  // besides WS_CHILD and WS_VISIBLE
    DWORD exStyle;
    int width;
    int height;
};

class SideBySide {
public:
    SideBySide(const char* parentClass, DWORD parentStyle, const ControlShape& shape)
    {
        m_parent = ::CreateWindowExA(0, parentClass, "", parentStyle, 30, 30, 2 * shape.width + 30,
                                     shape.height + 20, nullptr, nullptr, nullptr, nullptr);
        int x = 10;
        for (HWND* control : {&m_bound, &m_plain}) {
            *control = ::CreateWindowExA(shape.exStyle, shape.className, "", WS_CHILD | WS_VISIBLE | shape.style, x,
                                         10, shape.width, shape.height, m_parent, nullptr, nullptr, nullptr);
            x += shape.width + 10;
        }
    }
    ~SideBySide() { ::DestroyWindow(m_parent); }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;
    HWND Bound() const { return m_bound; }
    HWND Plain() const { return m_plain; }

private:
    HWND m_parent;
    HWND m_bound;
    HWND m_plain;
};
