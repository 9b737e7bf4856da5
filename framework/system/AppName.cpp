#include "framework/system/AppName.h"

#include <windows.h>

namespace {
std::string ModuleBaseName()
{
    char path[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, n < MAX_PATH ? n : 0);
    if (auto slash = name.find_last_of("\\/"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}
}

const std::string& AfxGetAppName()
{
    static const std::string name = ModuleBaseName();
    return name;
}
