// Binary file access in the framework's manner. Every failure throws CFileException,
// except Open, which reports through its result (and fills *error when given).
// Paths are ANSI-code-page strings; on the host backend they are plain byte paths.
#pragma once

#include <cstdint>
#include <string>

#include "framework/system/CFileException.h"
#include "framework/system/CTime.h"
#include "framework/system/FileHandle.h"

// What GetStatus reports and SetStatus writes back.
struct CFileStatus {
    CTime m_ctime;                // creation time
    CTime m_mtime;                // last-write time
    CTime m_atime;                // last-access time
    std::uint64_t m_size = 0;
    std::uint8_t m_attribute = 0; // low byte of the file attributes (0 = normal)
    std::string m_szFullName;     // absolute path
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,     // create, or empty an existing file
        modeNoTruncate = 0x2000, // with modeCreate: keep an existing file's content
        typeText = 0x4000,       // CStdioFile only
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() noexcept = default;
    // Opens or throws CFileException.
    CFile(const std::string& path, unsigned openFlags);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    CFile(CFile&&) noexcept;
    CFile& operator=(CFile&&) noexcept;

    // Opens `path`; false on failure, with the reason in *error when given.
    // A file that is already open is closed first. The open file is never inherited by
    // programs this one starts.
    virtual bool Open(const std::string& path, unsigned openFlags, CFileException* error = nullptr);
    // Closes the file; throws when the system refuses. Closing a closed file does nothing.
    virtual void Close();
    // Closes without ever throwing (for clean-up paths).
    void Abort() noexcept;

    bool IsOpen() const noexcept { return m_handle.IsValid(); }
    const std::string& GetFilePath() const noexcept { return m_strFileName; }

    // Reads up to `count` bytes; fewer only at the end of the file.
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes all `count` bytes or throws.
    virtual void Write(const void* buffer, unsigned count);
    // Returns the new position from the start.
    virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);
    std::uint64_t SeekToBegin() { return Seek(0, begin); }
    virtual std::uint64_t GetPosition() const;
    std::uint64_t GetLength() const;

    // Status of a file by path; false when it cannot be found.
    static bool GetStatus(const std::string& path, CFileStatus& status);
    // Writes times (those that are not 0) and the attribute byte of `path`.
    // Throws CFileException when the file cannot be opened for it, for example while
    // another program holds it open without sharing; the file then keeps the attributes
    // and times it had.
    static void SetStatus(const std::string& path, const CFileStatus& status);
    // Sets the open file's creation, last-access and last-write times through its own
    // handle, which needs write access; a zero time leaves that one as it is (the host
    // has no creation time). Throws CFileException.
    void SetTimes(CTime creation, CTime access, CTime write);
    // The same, and the Windows attributes `attributes` (0: normal) in the same call, as
    // an extracted file is finished. Attributes the system does not take are passed over
    // and the times still set; the host keeps only read-only, as the write permissions.
    void SetTimesAndAttributes(CTime creation, CTime access, CTime write, std::uint32_t attributes);

    static void Remove(const std::string& path);   // throws on failure

protected:
    // Open, or throw what it reported. Constructors of derived classes call it so that
    // their own Open runs (a base constructor would reach CFile::Open only).
    void OpenOrThrow(const std::string& path, unsigned openFlags);
    [[noreturn]] void ThrowLastError() const;

    FileHandle m_handle;
    std::string m_strFileName;
};
