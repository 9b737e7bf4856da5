// An owner-drawn push button that shows one of up to four bitmap resources: pressed,
// focus, disabled or normal, the first that applies and was loaded, in that order.
#pragma once

#include <windows.h>

#include "framework/window/CWnd.h"
#include "framework/system/WinHandles.h"

class CBitmapButton : public CWnd {
public:
    // Loads the bitmaps by resource number (0: none for that state), replacing any loaded
    // before. FALSE when the normal bitmap cannot be loaded.
    BOOL LoadBitmaps(UINT normal, UINT pressed = 0, UINT focus = 0, UINT disabled = 0);
    // Gives the button the size of its normal bitmap, keeping its position.
    void SizeToContent();

    void DrawItem(const DRAWITEMSTRUCT& item) override;

private:
    enum { kNormal, kPressed, kFocus, kDisabled, kStates };
    ScopedBitmap m_bitmaps[kStates];
};
