// A text label without a background of its own, for text over a picture. Its first
// background erase keeps a copy of the parent's pixels under it; every later erase paints
// that copy, so a new text never shows the old one through it. A text change repaints the
// label at once, before the call returns, so text set between pieces of work on the
// interface thread is on screen while that work goes on.
#pragma once

#include <windows.h>

#include "framework/CBitmap.h"
#include "framework/CStatic.h"

class CTransparentStatic2 : public CStatic {
public:
    // A colour of 0xFFFFFFFF means the system's button-text colour.
    static constexpr COLORREF kNoColour = 0xFFFFFFFF;

    CTransparentStatic2() = default;

    // The text colour; repaints the whole label.
    void SetTextColor(COLORREF colour);

protected:
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    LRESULT OnSetText(WPARAM wp, LPARAM lp);
    HBRUSH OnCtlColor(HDC dc) const;
    void OnEraseBkgnd(HDC dc);
    void CaptureParentBackground();
    void PaintWhatLiesUnder(const RECT& inParent);

    CBitmap m_bmp;  // the parent's pixels under the label, from its first erase
    // Before the owner sets a colour the label draws in the system's text colour.
    COLORREF m_clrText = ::GetSysColor(COLOR_BTNTEXT);
};
