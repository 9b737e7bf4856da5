// The ZIP reader's exception: what went wrong and in which archive.
#pragma once

#include <string>

#include "framework/system/CException.h"

class CZipException : public CException {
public:
    enum Cause {
        unknownError = 1,
        streamEnded,         // the decompressor ended where it should not
        dictionaryNeeded,    // the compressed data asks for a preset dictionary
        systemError,
        streamStateError,    // the decompressor's state is inconsistent
        corruptData,         // the compressed data is invalid
        outOfMemory,
        noProgress,          // the compressed data ran out before the stream ended
        zlibVersionMismatch,
        badParameter,        // the reader was used in a state that does not allow the call
        badArchive,          // the archive's structure is not acceptable
        crcMismatch,         // the delivered bytes do not match the entry's CRC-32
    };

    // `archivePath` is empty when the reader had no archive open.
    CZipException(int cause, std::string archivePath)
        : m_cause(cause), m_strArchivePath(std::move(archivePath)) {}

    // The cause that one of the reader's internal codes stands for: zlib's results
    // (Z_STREAM_END ... Z_VERSION_ERROR) and the reader's own -102, -103 and -105.
    static int CauseFromCode(int code) noexcept;

    // For example: "The archive \"data\\a.zip\" is damaged."
    std::string GetErrorMessage() const override;

    int m_cause;
    std::string m_strArchivePath;
};
