// The panel's progress bar: the standard progress control's position, range and
// messages, drawn as a stepped colour ramp over a flat background. The ramp lies over the
// whole length of the bar and the position only uncovers it, so a growing bar reveals
// more of the same ramp, which is drawn once and kept. A paint copies the uncovered part
// and fills the background around it, which never overlap; background erasing is
// suppressed, so frequent position changes do not flicker. A new position is drawn at
// once, before the call returns.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "framework/window/CDC.h"
#include "framework/window/CProgressCtrl.h"
#include "launcher/ui/controls/BarPaintInfo.h"
#include "launcher/ui/controls/BarRamp.h"
#include "launcher/ui/controls/GradientGeometry.h"

class CProgressCtrlX : public CProgressCtrl {
public:
    // The system's caption colours (a gradient when the system draws gradient captions)
    // on the button-face colour, no margins.
    CProgressCtrlX();

    // The ramp runs from `first` to `second`. Shows at the next paint, like the setters below.
    void SetGradientColors(COLORREF first, COLORREF second);
    void SetBackgroundColor(COLORREF colour) { m_clrBk = colour; }
    // Margins by which the client area shrinks before the bar is drawn; the background
    // fills them.
    void SetBorders(const RECT& margins) { m_rcBorders = margins; }

    // Draws the whole bar as it stands onto `dc`, whose client rectangle is `client`.
    void Paint(CDC& dc, const RECT& client);

protected:
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

    // Draws the colour segments of `span` that reach into `clip`.
    virtual void DrawGradientSpan(const BarPaintInfo& info, gradient::AxisSpan span, gradient::AxisSpan clip);
    // Draws the steps of one segment from c1 to c2 that reach into `visible`.
    virtual void DrawColourRamp(const BarPaintInfo& info, gradient::AxisSpan segment, gradient::AxisSpan visible,
                                COLORREF c1, COLORREF c2);

    // The ramp runs through these in order, one segment between each neighbouring pair.
    std::vector<COLORREF> m_colours;

private:
    // The position is kept here rather than by the control, whose own change of position
    // repaints through the paint message, and the range with it (asking the control
    // costs a call at every paint); the position and
    // range messages are answered from them.
    int Position();
    PBRANGE Range();
    LRESULT MoveTo(int position);
    // A position message that the control itself answers (steps, a new range).
    LRESULT ThroughControl(UINT msg, WPARAM wp, LPARAM lp);
    void OnPaint();
    // Draws the bar at once through the window's own context, outside a paint.
    void PaintNow();
    void PaintOnScreen(HDC dc);
    BarPaintInfo PaintInfo(CDC& dc, const RECT& client) const;
    // From the kept ramp; false when no ramp can be kept for `dc`, and nothing is drawn.
    bool PaintFromRamp(CDC& dc, const RECT& client);
    // Step by step, over the background.
    void PaintSteps(CDC& dc, const RECT& client);

    COLORREF m_clrBk;
    RECT m_rcBorders{};
    BarRamp m_ramp;
    std::optional<int> m_position;  // the control's, until the first change
    std::optional<PBRANGE> m_range;  // the control's, read again after it changed
};
