#include "common/zip/CZUBaseFile.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include <zlib.h>

#include "framework/system/CFile.h"
#include "common/zip/CZipException.h"

CZUBaseFile::~CZUBaseFile()
{
    for (void* block : m_allocations)
        std::free(block);
}

bool CZUBaseFile::HasOpenArchive() const noexcept
{
    return m_pArchiveFile != nullptr && m_pArchiveFile->IsOpen();
}

void CZUBaseFile::RaiseZipError(int code) const
{
    throw CZipException(CZipException::CauseFromCode(code),
                        HasOpenArchive() ? m_pArchiveFile->GetFilePath() : std::string());
}

void CZUBaseFile::CheckInflateResult(int code) const
{
    if (code != Z_OK && code != Z_NEED_DICT)
        RaiseZipError(code);
}

void CZUBaseFile::InstallAllocationHooks(z_stream_s& stream) noexcept
{
    stream.zalloc = &CZUBaseFile::AllocateBlock;
    stream.zfree = &CZUBaseFile::FreeBlock;
    stream.opaque = m_bTracking ? this : nullptr;
}

void* CZUBaseFile::AllocateBlock(void* opaque, unsigned items, unsigned size) noexcept
{
    if (size != 0 && items > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    void* block = std::malloc(static_cast<std::size_t>(items) * size);
    if (block == nullptr || opaque == nullptr)
        return block;
    try {
        static_cast<CZUBaseFile*>(opaque)->m_allocations.push_back(block);
    } catch (const std::bad_alloc&) {
        // An untracked block could outlive the reader; zlib copes with a refusal instead.
        std::free(block);
        return nullptr;
    }
    return block;
}

void CZUBaseFile::FreeBlock(void* opaque, void* block) noexcept
{
    if (opaque != nullptr) {
        std::vector<void*>& blocks = static_cast<CZUBaseFile*>(opaque)->m_allocations;
        // zlib releases its blocks in about the reverse order of their allocation.
        const auto found = std::find(blocks.rbegin(), blocks.rend(), block);
        if (found != blocks.rend())
            blocks.erase(std::next(found).base());
    }
    std::free(block);
}
