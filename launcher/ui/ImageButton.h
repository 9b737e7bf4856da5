// The launcher's picture buttons: the framework's bitmap button under the launcher's
// own name. What a button looks like is fixed by the bitmaps its owner loads.
#pragma once

#include "framework/CBitmapButton.h"

class ImageButton : public CBitmapButton {
};
