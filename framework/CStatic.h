// A static control (text or picture) bound to a template control.
#pragma once

#include "framework/CSubclassWnd.h"

class CStatic : public CSubclassWnd {
};
