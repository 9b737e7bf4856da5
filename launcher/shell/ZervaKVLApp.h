// The launcher's application object: it runs the main window modally and ends with it.
#pragma once

#include "framework/window/CWinApp.h"

class CZervaKVLApp : public CWinAppEx {
public:
    BOOL InitInstance() override;
};
