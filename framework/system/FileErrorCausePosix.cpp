/*
 * Maps errno values to file exception causes in one switch; related values share a cause, and a
 * value not listed becomes genericException.
 */
#include "framework/system/FileErrorCause.h"

#include <cerrno>

CFileException::Cause FileErrorCause(long osError) noexcept
{
    switch (osError) {
    case 0:
        return CFileException::none;
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder opened for writing, or a name already taken under exclusive creation, gives the
    // same cause as a missing permission.
    case EISDIR:
    case EEXIST:
        return CFileException::accessDenied;
    case EBADF:
        return CFileException::invalidFile;
    case ESPIPE:
        return CFileException::badSeek;
    case EIO:
        return CFileException::hardIO;
    case EBUSY:
    case ETXTBSY:
        return CFileException::sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}
