#include "launcher/ui/skin/ApplyLayeredBitmap.h"

#include "framework/window/DeviceContexts.h"

void ApplyLayeredBitmap(HWND window, HBITMAP bitmap, BYTE constantAlpha)
{
    ::SetWindowLongA(window, GWL_EXSTYLE, ::GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);

    BITMAP description{};
    ::GetObjectW(bitmap, sizeof description, &description);
    SIZE size{description.bmWidth, description.bmHeight};
    RECT place{};
    ::GetWindowRect(window, &place);
    POINT destination{place.left, place.top};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};

    ScopedGetDC screen(nullptr);
    ScopedMemoryDC memory(screen.Get());
    ScopedSelectObject selected(memory.Get(), bitmap);
    // The result is not looked at: a window the system would not layer stays as it was.
    ::UpdateLayeredWindow(window, screen.Get(), &destination, &size, memory.Get(), &source, 0, &blend, ULW_ALPHA);
}
