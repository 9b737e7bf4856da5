// Which CFileException cause an operating-system error code stands for. The codes are
// the backend's own: Win32 error codes on Windows, errno values on the host.
#pragma once

#include "framework/system/CFileException.h"

CFileException::Cause FileErrorCause(long osError) noexcept;
