#include "common/zip/CZipException.h"

int CZipException::CauseFromCode(int code) noexcept
{
    switch (code) {
    case 1: return streamEnded;           // Z_STREAM_END
    case 2: return dictionaryNeeded;      // Z_NEED_DICT
    case -1: return systemError;          // Z_ERRNO
    case -2: return streamStateError;     // Z_STREAM_ERROR
    case -3: return corruptData;          // Z_DATA_ERROR
    case -4: return outOfMemory;          // Z_MEM_ERROR
    case -5: return noProgress;           // Z_BUF_ERROR
    case -6: return zlibVersionMismatch;  // Z_VERSION_ERROR
    case -102: return badParameter;
    case -103: return badArchive;
    case -105: return crcMismatch;
    default: return unknownError;
    }
}

std::string CZipException::GetErrorMessage() const
{
    const std::string archive =
        m_strArchivePath.empty() ? "The archive" : "The archive \"" + m_strArchivePath + "\"";
    switch (m_cause) {
    case streamEnded:
        return archive + " holds compressed data that ends too early.";
    case dictionaryNeeded:
        return archive + " holds compressed data that needs a dictionary.";
    case systemError:
        return archive + " could not be read because of a system error.";
    case streamStateError:
        return archive + " could not be unpacked: the decompressor failed.";
    case corruptData:
        return archive + " holds corrupt compressed data.";
    case outOfMemory:
        return archive + " could not be unpacked: out of memory.";
    case noProgress:
        return archive + " holds incomplete compressed data.";
    case zlibVersionMismatch:
        return archive + " could not be unpacked: the decompression library does not match.";
    case badParameter:
        return archive + " was read in a way the reader does not allow.";
    case badArchive:
        return archive + " is damaged.";
    case crcMismatch:
        return archive + " failed its CRC check.";
    default:
        return archive + " could not be read.";
    }
}
