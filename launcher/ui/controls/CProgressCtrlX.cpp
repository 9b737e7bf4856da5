#include "launcher/ui/controls/CProgressCtrlX.h"

#include "framework/window/DeviceContexts.h"
#include "framework/system/WinHandles.h"
#include "launcher/ui/controls/CMemDCex.h"

CProgressCtrlX::CProgressCtrlX() : m_clrBk(::GetSysColor(COLOR_BTNFACE))
{
    // Stays FALSE if the system call fails. The two colours are then equal, and RampStepCount
    // turns a zero difference into one flat step.
    BOOL gradientCaptions = FALSE;
    const bool captionsRamp =
        ::SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradientCaptions, 0) && gradientCaptions;
    const COLORREF caption = ::GetSysColor(COLOR_ACTIVECAPTION);
    m_colours = {caption, captionsRamp ? ::GetSysColor(COLOR_GRADIENTACTIVECAPTION) : caption};
}

void CProgressCtrlX::SetGradientColors(COLORREF first, COLORREF second) { m_colours = {first, second}; }

bool CProgressCtrlX::WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // The paint covers the whole client area; erasing first would only flicker.
        result = TRUE;
        return true;
    case WM_PAINT:
        OnPaint();
        result = 0;
        return true;
    case PBM_SETPOS:
        result = MoveTo(static_cast<int>(wp));
        return true;
    case PBM_GETPOS:
        result = Position();
        return true;
    case PBM_GETRANGE: {
        const PBRANGE range = Range();
        // The caller may pass no structure and want only the one limit chosen by `wp`.
        if (lp)
            *reinterpret_cast<PBRANGE*>(lp) = range;
        result = wp ? range.iLow : range.iHigh;
        return true;
    }
    // The outcome of these depends on state that the control keeps, such as its step size, so it
    // is not worked out here.
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
        result = ThroughControl(msg, wp, lp);
        return true;
    case PBM_SETBARCOLOR:
        // A zero `wp` means no second colour: `lp` 0x0000FF with `wp` 0 gives the same red twice,
        // hence a flat bar. Black can therefore not be chosen as the second colour through this
        // message.
        m_colours = {static_cast<COLORREF>(lp), wp ? static_cast<COLORREF>(wp) : static_cast<COLORREF>(lp)};
        result = CLR_DEFAULT;
        return true;
    case PBM_SETBKCOLOR:
        m_clrBk = static_cast<COLORREF>(lp);
        result = CLR_DEFAULT;
        return true;
    default:
        return false;
    }
}

int CProgressCtrlX::Position()
{
    // Asked through DefWindowProc because a PBM_GETPOS sent to the window would arrive in
    // WindowProc and lead straight back here.
    if (!m_position)
        m_position = static_cast<int>(DefWindowProc(PBM_GETPOS, 0, 0));
    return *m_position;
}

PBRANGE CProgressCtrlX::Range()
{
    if (!m_range) {
        PBRANGE range{};
        DefWindowProc(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        m_range = range;
    }
    return *m_range;
}

LRESULT CProgressCtrlX::MoveTo(int position)
{
    // Both are read before m_position is overwritten: the old position is the message's answer and
    // decides whether anything has to be drawn.
    const PBRANGE range = Range();
    const int previous = Position();
    // Inside the range, as the control would keep it.
    const int low = range.iLow < range.iHigh ? range.iLow : range.iHigh;
    // The limits may come in either order: 100 to 0 still gives low 0 and high 100, and a request
    // for 130 is kept as 100. Asking for 130 again then changes nothing, so it neither notifies
    // nor paints.
    const int high = range.iLow < range.iHigh ? range.iHigh : range.iLow;
    m_position = position < low ? low : position > high ? high : position;
    if (*m_position != previous) {
        // What the control reports on a change, for accessibility tools.
        ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
        PaintNow();
    }
    return previous;
}

LRESULT CProgressCtrlX::ThroughControl(UINT msg, WPARAM wp, LPARAM lp)
{
    // The control catches up with the position shown, acts, and its position is taken;
    // a paint it makes meanwhile still shows the old one.
    const int shown = Position();
    // Say MoveTo has brought the bar to 40 while the control still holds 10. A PBM_DELTAPOS of 5
    // would then end at 15; with the control first set to 40 it ends at 45.
    if (static_cast<int>(DefWindowProc(PBM_GETPOS, 0, 0)) != shown)
        DefWindowProc(PBM_SETPOS, static_cast<WPARAM>(shown), 0);
    const LRESULT result = DefWindowProc(msg, wp, lp);
    // The message may have set new limits, so the next call to Range asks the control again.
    m_range.reset();
    // Taken only after the control has acted, since a new range can also pull the position inside
    // its limits.
    m_position = static_cast<int>(DefWindowProc(PBM_GETPOS, 0, 0));
    if (*m_position != shown)
        PaintNow();
    return result;
}

void CProgressCtrlX::OnPaint()
{
    ScopedPaintDC paint(m_hWnd);
    PaintOnScreen(paint.Get());
}

// Leaves the window's update region as it is, so a paint message already due still comes and draws
// the same state again.
void CProgressCtrlX::PaintNow()
{
    ScopedGetDC dc(m_hWnd);
    if (dc.Get())
        PaintOnScreen(dc.Get());
}

void CProgressCtrlX::PaintOnScreen(HDC dc)
{
    CDC screen(dc);
    RECT client{};
    GetClientRect(&client);
    // The kept ramp and the background around it do not overlap, so they go straight to
    // the screen without flicker; drawn step by step, the bar goes through a buffer.
    if (PaintFromRamp(screen, client))
        return;
    // The picture reaches the screen in this object's destructor, so it must end before `screen`;
    // being declared after it ensures that. The buffer starts undefined, which is fine only
    // because PaintSteps fills the whole client area first.
    CMemDCex memory(screen);
    PaintSteps(memory, client);
}

// Adds no buffer: when no ramp can be kept, background and steps go directly onto the caller's
// context.
void CProgressCtrlX::Paint(CDC& dc, const RECT& client)
{
    if (!PaintFromRamp(dc, client))
        PaintSteps(dc, client);
}

BarPaintInfo CProgressCtrlX::PaintInfo(CDC& dc, const RECT& client) const
{
    int lower = 0;
    int upper = 0;
    GetRange(lower, upper);
    // A client area of 200 by 20 with margins of 2 gives an inner rectangle from (2, 2) to (198,
    // 18), so the bar is 196 long.
    return BarPaintInfo{dc,
                        static_cast<LONG>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)),
                        RECT{client.left + m_rcBorders.left, client.top + m_rcBorders.top,
                             client.right - m_rcBorders.right, client.bottom - m_rcBorders.bottom},
                        GetPos(),
                        lower,
                        upper};
}

bool CProgressCtrlX::PaintFromRamp(CDC& dc, const RECT& client)
{
    const BarPaintInfo info = PaintInfo(dc, client);
    const int length = info.inner.right - info.inner.left;
    // Starts as an empty rectangle at the inner corner. If no ramp shows, the parts above and
    // below it together make up the whole client area, and the two side parts have no height.
    RECT shown{info.inner.left, info.inner.top, info.inner.left, info.inner.top};
    const std::optional<int> end = gradient::BarEnd(info.position, info.lower, info.upper, length);
    if (end && *end > 0) {
        const SIZE size{length, info.inner.bottom - info.inner.top};
        // The callback draws the ramp at full length from (0, 0), not just up to `end`, so that
        // the picture does not depend on the position.
        const bool copied = m_ramp.Show(dc, {info.inner.left, info.inner.top}, size, *end, m_colours, [&](CDC& ramp) {
            const BarPaintInfo whole{ramp, info.style, RECT{0, 0, size.cx, size.cy}, info.position, info.lower,
                                     info.upper};
            DrawGradientSpan(whole, {0, length}, {0, length});
        });
        if (!copied)
            return false;
        // With the 196 pixel bar at 50 of 0 to 100, `end` is 98 and the ramp covers x from 2 to
        // 100. The fills are then the strips above and below, x from 0 to 2 on the left, and x
        // from 100 to 200 on the right.
        shown.right = info.inner.left + (*end < length ? *end : length);
        shown.bottom = info.inner.bottom;
    }
    // The background around what the ramp covers: above, below, left and right of it.
    // Only the parts that have an area: a fill of nothing is still a call into the system.
    for (const RECT& part : {RECT{client.left, client.top, client.right, shown.top},
                             RECT{client.left, shown.bottom, client.right, client.bottom},
                             RECT{client.left, shown.top, shown.left, shown.bottom},
                             RECT{shown.right, shown.top, client.right, shown.bottom}})
        if (part.left < part.right && part.top < part.bottom)
            dc.FillSolidRect(part, m_clrBk);
    return true;
}

void CProgressCtrlX::PaintSteps(CDC& dc, const RECT& client)
{
    const BarPaintInfo info = PaintInfo(dc, client);
    dc.FillSolidRect(client, m_clrBk);
    const int length = info.inner.right - info.inner.left;
    // The span stays the full length and only the clip follows the position; a span that ended at
    // `end` would squeeze the colours together as the bar shrinks. An `end` of 0 comes down to a
    // single empty step.
    if (const std::optional<int> end = gradient::BarEnd(info.position, info.lower, info.upper, length))
        DrawGradientSpan(info, {0, length}, {0, *end});
}

void CProgressCtrlX::DrawGradientSpan(const BarPaintInfo& info, gradient::AxisSpan span, gradient::AxisSpan clip)
{
    // The list needs at least two colours, as one alone makes no segment. Three colours on a bar
    // of 196 give segments 0 to 98 and 98 to 196.
    gradient::ForEachSegment(span, clip, m_colours.data(), m_colours.size(),
                             [&](gradient::AxisSpan segment, gradient::AxisSpan visible, COLORREF c1, COLORREF c2) {
                                 DrawColourRamp(info, segment, visible, c1, c2);
                             });
}

void CProgressCtrlX::DrawColourRamp(const BarPaintInfo& info, gradient::AxisSpan segment, gradient::AxisSpan visible,
                                    COLORREF c1, COLORREF c2)
{
    const bool palette = (info.dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    // Depth is bits per pixel times planes: 1 bit on 4 planes is 4, so each segment becomes one
    // flat step. A palette device is left out of this test and keeps its steps at whatever depth.
    const bool lowColour =
        !palette && info.dc.GetDeviceCaps(BITSPIXEL) * info.dc.GetDeviceCaps(PLANES) < 8;
    gradient::ForEachStep(segment, visible, c1, c2, lowColour, [&](gradient::AxisSpan step, COLORREF colour) {
        const RECT rect = info.MapToClient(step);
        if (palette) {
            // A palette device maps a brush's colour to its nearest palette entry.
            ScopedBrush brush(::CreateSolidBrush(colour));
            info.dc.FillRect(rect, brush.Get());
        } else {
            info.dc.FillSolidRect(rect, colour);
        }
    });
}
