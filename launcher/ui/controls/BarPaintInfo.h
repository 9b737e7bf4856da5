// What one paint of the gradient progress bar works from, built at the start of the
// paint and handed to each drawing step.
#pragma once

#include <windows.h>

#include "framework/window/CDC.h"
#include "launcher/ui/controls/GradientGeometry.h"

struct BarPaintInfo {
    CDC& dc;       // the off-screen context of this paint
    LONG style;    // the control's window style
    RECT inner;    // the client rectangle shrunk by the margins
    int position;
    int lower;
    int upper;

    // A length-axis span in client coordinates: across the whole inner height.
    RECT MapToClient(gradient::AxisSpan span) const
    {
        return RECT{inner.left + span.left, inner.top, inner.left + span.right, inner.bottom};
    }
};
