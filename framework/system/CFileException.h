// A failed file operation of the framework's file classes: what failed, on which file,
// and the operating system's error code.
#pragma once

#include <string>

#include "framework/system/CException.h"

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(Cause cause, long osError, std::string fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    // Builds the exception for an operating-system error code (Win32 error or errno,
    // whichever the backend reports).
    static CFileException FromOsError(long osError, const std::string& fileName);

    // For example: "Cannot access the file \"data\\a.txt\": it is used by another program."
    std::string GetErrorMessage() const override;

    Cause m_cause = none;
    long m_lOsError = 0;
    std::string m_strFileName;
};
