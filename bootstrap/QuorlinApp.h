// The bootstrap updater's application object: finds the game folder, runs the update
// window modally and ends with it.
#pragma once

#include <string>

#include "common/config/PatchConfig.h"
#include "framework/window/CWinApp.h"

class CQuorlinApp : public CWinAppEx {
public:
    BOOL InitInstance() override;

    // The installation's key under HKEY_CURRENT_USER; its default value is the game folder.
    std::string m_strRegKey = BuiltInPatchConfig().regKey;
};
