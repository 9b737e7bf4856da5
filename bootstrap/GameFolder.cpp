#include "bootstrap/GameFolder.h"

#include <windows.h>

#include "framework/system/RegistryValue.h"
#include "framework/system/WinHandles.h"

namespace {
constexpr char kDefaultGameFolder[] = "C:/Ostrel/KVL";
constexpr DWORD kValueBufferSize = 200;
} // namespace

void EnterGameFolder(const std::string& regKey)
{
    ScopedRegKey key = OpenRegistryKey(HKEY_CURRENT_USER, regKey, KEY_READ);
    if (!key)
        key = OpenRegistryKey(HKEY_CURRENT_USER, regKey, KEY_READ | KEY_WOW64_32KEY);
    if (!key) {
        ::SetCurrentDirectoryA(kDefaultGameFolder);
        return;
    }
    // A key that opened but holds no usable value is not the same as no key at all: the
    // default folder is only for machines without an installation. The empty sub-key
    // reads the value of the key already open.
    if (auto folder = ReadRegistryDefaultValue(key.Get(), "", KEY_QUERY_VALUE, kValueBufferSize))
        ::SetCurrentDirectoryA(folder->c_str());
}
