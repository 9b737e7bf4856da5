// The launcher's picture buttons: the framework's bitmap button under the launcher's own
// name, adding no behaviour. What a button looks like is fixed by the bitmaps its owner
// loads (normal, pressed, focus, disabled) and where the owner puts it; a state without
// a bitmap shows the normal one.
#pragma once

#include "framework/window/CBitmapButton.h"

class ImageButton : public CBitmapButton {
};
