#include "common/paths/FolderOfPath.h"

#include <windows.h>

bool IsAnsiLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }
