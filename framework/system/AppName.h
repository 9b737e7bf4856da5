// The program's name: its module's file name without the extension ("ZervaKVL" for
// ZervaKVL.bin, "KVL" for KVL.exe). Message boxes and the HTTP agent use it.
#pragma once

#include <string>

const std::string& AfxGetAppName();
