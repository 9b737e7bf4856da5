// A static control (text or picture) bound to a template control.
#pragma once

#include "framework/window/CSubclassWnd.h"

class CStatic : public CSubclassWnd {
};
