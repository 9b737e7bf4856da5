// Reads a ZIP archive from disk: one disk, no ZIP64, no encryption, entries stored
// (method 0) or deflated (method 8). Foreign bytes in front of the archive, such as a
// program stub, are allowed. Every failure is thrown: CZipException for the archive's
// content and for calls the reader's state does not allow, CFileException for the file
// itself, CMemoryException when memory runs out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/system/CFile.h"
#include "common/zip/CZUBaseFile.h"
#include "common/zip/ZipEntryInfo.h"

struct EntryReadState;

class CUnzipFile : public CZUBaseFile {
public:
    // Opens the archive (OpenArchive) and makes its first entry current.
    explicit CUnzipFile(const std::string& archivePath);
    // Releases everything, whatever the state: an open entry is dropped without its
    // CRC test, the archive file is closed.
    ~CUnzipFile() override;

    // The decompressor points back at this reader; it stays where it was made.
    CUnzipFile(CUnzipFile&&) = delete;
    CUnzipFile& operator=(CUnzipFile&&) = delete;

    // Does nothing when an archive is open. Opens `archivePath` for reading while others
    // may read but not write, finds the end record and makes the first entry current.
    // CFileException when the file cannot be opened; badArchive when no archive is
    // found in it, and the file is then closed again.
    void OpenArchive(const std::string& archivePath);

    // Makes entry 0 current. badParameter without an archive.
    void FirstEntry();
    // Makes the next entry current; false when there is none or no entry is current.
    bool NextEntry();

    // Reads the current entry's central record again into `info` (when given) and
    // copies name, extra field and comment into the buffers that are given. A name or
    // comment that fills its buffer is left without a terminating zero; a shorter one
    // gets one. The extra field never gets one. badParameter without a current entry.
    void GetEntryInfo(ZipEntryInfo* info,
                      char* name = nullptr, std::uint32_t nameSize = 0,
                      void* extra = nullptr, std::uint32_t extraSize = 0,
                      char* comment = nullptr, std::uint32_t commentSize = 0);

    // Starts reading the current entry, after closing one that is open (which may throw
    // crcMismatch). badParameter without a current entry; badArchive when the entry's
    // local header disagrees with its central record or its method is neither 0 nor 8.
    void OpenEntry();
    // Delivers up to `count` uncompressed bytes and returns how many; fewer only at the
    // end of the entry, 0 once it has all been delivered. Never more than the entry's
    // uncompressed size in total. badParameter without an open entry.
    int ReadEntry(void* buffer, unsigned count);
    // Ends reading the entry. An entry read to its end must match its CRC-32, else
    // crcMismatch, and the entry then stays open. Nothing happens without an open entry.
    void CloseEntry();
    // Closes the open entry (see CloseEntry) and the archive file. Nothing happens
    // without an archive.
    void CloseArchive();

    // Finishes a file extracted into `output`: closes it, sets its last-write time to
    // info.modified, its creation and last-access times to now, and its attributes to
    // info.externalAttributes. CFileException when the file's times cannot be set.
    void ApplyEntryStatus(CFile& output, const ZipEntryInfo& info);

private:
    void ReadLayout();
    std::uint64_t FindEndRecord();
    // Reads the central record at `recordOffset` into `info`, with the variable parts
    // into the buffers given; returns the entry's local header offset.
    std::uint32_t ReadCentralRecord(std::uint32_t recordOffset, ZipEntryInfo& info,
                                    char* name, std::uint32_t nameSize,
                                    void* extra, std::uint32_t extraSize,
                                    char* comment, std::uint32_t commentSize);
    // Copies min(length, size) bytes at `position` into `buffer`, when one is given.
    void CopyVariablePart(std::uint64_t position, std::uint32_t length,
                          void* buffer, std::uint32_t size, bool terminated);
    void ReadCurrentRecord();
    // Checks the current entry's local header; returns where its data begins.
    std::uint64_t CheckLocalHeader();
    void FillInput(EntryReadState& state);
    // After the last declared byte of a deflated entry: throws badArchive unless the
    // stream ends there.
    void ExpectStreamEnd(EntryReadState& state);

    void SeekTo(std::uint64_t position);
    void ReadBytes(void* buffer, std::uint32_t count);
    // A header's fixed part of `size` bytes at `position`, in one read: a record cut off
    // by the end of the file makes the archive damaged.
    void ReadRecord(std::uint64_t position, unsigned char* record, std::uint32_t size);

    CFile m_archiveFile;
    std::uint32_t m_nEntryCount = 0;
    std::uint32_t m_nArchiveCommentLength = 0;
    std::uint32_t m_nPrefixSize = 0;        // bytes in front of the archive proper
    std::uint32_t m_nCurrentIndex = 0;
    std::uint32_t m_nCurrentRecordOffset = 0;
    std::uint32_t m_bCurrentValid = 0;
    std::uint32_t m_nEndRecordPos = 0;
    std::uint32_t m_nDirectorySize = 0;
    std::uint32_t m_nDirectoryOffset = 0;
    ZipEntryInfo m_currentInfo;
    std::uint32_t m_nCurrentLocalHeaderOffset = 0;
    std::unique_ptr<EntryReadState> m_readState;
};
