#include "launcher/shell/WindowDrag.h"

bool WindowDrag::OnMouseMove(HWND window, bool buttonDown)
{
    // Screen coordinates, not the message's client ones: the window moves under the
    // cursor, so client coordinates would chase themselves.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    bool moved = false;
    if (buttonDown) {
        if (m_bFirstDrag) {
            m_bFirstDrag = false;
            RECT r{};
            ::GetWindowRect(window, &r);
            m_origin = {r.left, r.top};
        } else {
            m_offset.x += cursor.x - m_lastCursor.x;
            m_offset.y += cursor.y - m_lastCursor.y;
            RECT r{};
            ::GetWindowRect(window, &r);
            ::SetWindowPos(window, HWND_TOP, m_origin.x + m_offset.x, m_origin.y + m_offset.y, r.right - r.left,
                           r.bottom - r.top, SWP_SHOWWINDOW);
            moved = true;
        }
    }
    m_lastCursor = cursor;
    return moved;
}

WindowDrag& TheWindowDrag()
{
    static WindowDrag drag;
    return drag;
}
