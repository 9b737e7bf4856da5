#include "launcher/patch/cycle/LocalFiles.h"

#include <windows.h>

bool CopyOverFile(const std::string& from, const std::string& to)
{
    ::SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}
