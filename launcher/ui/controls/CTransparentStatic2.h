// A text label without a background of its own, for text over a picture. It keeps a
// picture of what its parent and the parent's other children draw under it; every paint
// puts that picture down and draws the letters over it as the static control lays them
// out, so a new text never shows the old one through it. A text change draws the label at once, before the call returns, so
// text set between pieces of work on the interface thread is on screen while that work
// goes on.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "framework/window/CStatic.h"
#include "launcher/ui/controls/KeptPicture.h"

class CTransparentStatic2 : public CStatic {
public:
    // A colour of 0xFFFFFFFF means the system's button-text colour.
    static constexpr COLORREF kNoColour = 0xFFFFFFFF;

    CTransparentStatic2() = default;

    // The text colour; repaints the whole label.
    void SetTextColor(COLORREF colour);
    // Draws what lies under the label again, and the label over it: for an owner that has
    // changed the look of a sibling beneath it. A hidden label waits for its next show.
    void RenewBackground();

protected:
    bool WindowProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    LRESULT OnSetText(WPARAM wp, LPARAM lp);
    void OnPaint();
    // The kept background, then the letters, onto `dc` of the label's client area.
    void Draw(HDC dc);
    void DrawLetters(HDC dc, RECT client);
    void RenderBackground();
    // The parent and its other children draw `area` (in the parent's client coordinates)
    // into `dc`, whose 0,0 stands for the area's top-left corner.
    void PaintParentUnder(HDC dc, HWND parent, const RECT& area);

    // What the parent shows under the label, drawn by the parent.
    KeptPicture m_background;
    // The text as last stored, so that a paint need not ask the window for it (under Wine
    // that costs as much as drawing it); read from the window before the first change.
    std::optional<std::string> m_text;
    // Before the owner sets a colour the label draws in the system's text colour.
    COLORREF m_clrText = ::GetSysColor(COLOR_BTNTEXT);
};
