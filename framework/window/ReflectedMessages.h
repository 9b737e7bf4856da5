// Messages that a dialog reflects to the control they concern, numbered as the
// application framework numbers them: the reflection base plus the original message.
#pragma once

#include <windows.h>

constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The parent's colour query for a static control (WM_CTLCOLORSTATIC), reflected: wParam
// the control's device context, lParam the control. A nonzero result is the brush.
constexpr UINT WM_REFLECT_CTLCOLOR = WM_REFLECT_BASE + 0x0019;
