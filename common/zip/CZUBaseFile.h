// Base of the ZIP reader: the memory zlib works with, and the reader's error reporting.
#pragma once

#include <vector>

class CFile;
struct z_stream_s;

class CZUBaseFile {
public:
    CZUBaseFile() = default;
    // Frees every block that zlib still holds, so that an inflater interrupted in the
    // middle of an entry leaves nothing behind.
    virtual ~CZUBaseFile();

    CZUBaseFile(const CZUBaseFile&) = delete;
    CZUBaseFile& operator=(const CZUBaseFile&) = delete;

    // True while the archive file is open.
    bool HasOpenArchive() const noexcept;

    // Throws CZipException with the cause of `code` (see CZipException::CauseFromCode),
    // naming the open archive, or no archive when none is open.
    [[noreturn]] void RaiseZipError(int code) const;
    // Returns for Z_OK and Z_NEED_DICT; raises every other zlib result.
    void CheckInflateResult(int code) const;

protected:
    // The reader's own error codes, beside zlib's results.
    static constexpr int kParamError = -102;     // the call does not fit the reader's state
    static constexpr int kBadZipFile = -103;     // the archive's structure is not acceptable
    static constexpr int kCrcError = -105;       // the delivered bytes fail the CRC-32 test

    // Makes zlib take its memory from this reader, which records every block.
    void InstallAllocationHooks(z_stream_s& stream) noexcept;

    // Set by the derived reader to its own archive file.
    CFile* m_pArchiveFile = nullptr;

private:
    // zlib's allocation hooks. They are called from C code and must never throw: a block
    // that cannot be had is reported as null, which zlib turns into Z_MEM_ERROR.
    static void* AllocateBlock(void* opaque, unsigned items, unsigned size) noexcept;
    static void FreeBlock(void* opaque, void* block) noexcept;

    bool m_bTracking = true;          // while set, zlib's blocks are recorded in m_allocations
    std::vector<void*> m_allocations;
};
