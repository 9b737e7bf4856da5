// The progress bar's colour ramp over the bar's whole inner length, drawn once into a
// picture of its own and kept. The ramp does not depend on the position (a position only
// uncovers more of it), so a paint copies the uncovered part. Drawn afresh at every paint,
// with an off-screen picture made for it, the screen's colour depth asked for and about
// 80 colour steps filled one by one, a bar's repaint cost about a millisecond under Wine;
// copied, half of that, most of it the paint's own start. Drawn anew when the bar's size,
// its colours or the kind of device change.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/window/CDC.h"
#include "launcher/ui/controls/KeptPicture.h"

class BarRamp {
public:
    // Copies [0, width) of the ramp of `size` and `colours` to `target` at `at`, first
    // drawing the ramp with draw(CDC& ramp) into a picture compatible with `target` when
    // the kept one is not that ramp. False when no picture can serve (a palette device,
    // whose colours depend on its palette; no memory): the caller then draws directly.
    template <class Draw>
    bool Show(const CDC& target, POINT at, SIZE size, int width, const std::vector<COLORREF>& colours, Draw&& draw)
    {
        if (!Holds(target, size, colours)) {
            if (!Begin(target, size, colours))
                return false;
            CDC ramp(m_picture.Dc());
            draw(ramp);
        }
        if (width > 0)
            target.BitBlt(at.x, at.y, width < size.cx ? width : size.cx, size.cy, m_picture.Dc(), 0, 0, SRCCOPY);
        return true;
    }

private:
    struct Device {
        bool palette = false;
        int planes = 0;
        bool operator==(const Device&) const = default;
    };
    static Device DeviceOf(const CDC& dc);
    bool Holds(const CDC& target, SIZE size, const std::vector<COLORREF>& colours) const;
    // A fresh picture for the ramp in place of the kept one.
    bool Begin(const CDC& target, SIZE size, const std::vector<COLORREF>& colours);

    KeptPicture m_picture;
    SIZE m_size{};
    std::vector<COLORREF> m_colours;
    Device m_device;
};
