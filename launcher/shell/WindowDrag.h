// Dragging the borderless main window with the left button held anywhere on it.
// The state is kept once per process: the origin is taken at the first drag message of
// the run, and the window always goes to that origin plus all displacement since.
#pragma once

#include <windows.h>

class WindowDrag {
public:
    // One mouse-move message; `buttonDown` when the left button is held. Moves `window`
    // and answers true when it moved.
    bool OnMouseMove(HWND window, bool buttonDown);

private:
    bool m_bFirstDrag = true;
    POINT m_origin{};
    POINT m_offset{};
    POINT m_lastCursor{};
};

// The process's one drag state.
WindowDrag& TheWindowDrag();
