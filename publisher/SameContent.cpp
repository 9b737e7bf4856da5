/*
 * Compares files with each other or with the first entry of an archive, and computes or looks up
 * CRCs. Everything is read in fixed pieces, so memory use does not grow with the file. A file or
 * archive error becomes "not the same" or an empty result, so callers cannot tell an unreadable
 * file from a different one.
 */
#include "publisher/SameContent.h"

#include <algorithm>
#include <vector>

#include <zlib.h>

#include "framework/system/CFile.h"
#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"

namespace {
constexpr unsigned kPiece = 16384;
}

bool SameContent(const std::string& filePath, const std::string& archivePath)
{
    try {
        CFile file(filePath, CFile::modeRead | CFile::shareDenyWrite);
        CUnzipFile zip(archivePath);
        zip.FirstEntry();
        zip.OpenEntry();
        std::vector<char> packed(kPiece);
        std::vector<char> plain(kPiece);
        while (true) {
            const int n = zip.ReadEntry(packed.data(), kPiece);
            const unsigned got = file.Read(plain.data(), kPiece);
            // Differing counts mean that one side ended earlier. The negative test comes first,
            // because the cast would turn an error into a large count.
            if (n < 0 || static_cast<unsigned>(n) != got || !std::equal(packed.begin(), packed.begin() + n, plain.begin()))
                return false;
            // A short piece marks the end of both sides. A file of exactly 32768 bytes takes a
            // third round in which both read 0.
            if (got < kPiece)
                break;
        }
        // The CRC test runs when the entry read to its end is closed.
        zip.CloseArchive();
        return true;
    } catch (const CFileException&) {
        return false;
    } catch (const CZipException&) {
        return false;
    }
}

std::optional<std::uint32_t> ArchivedCrc(const std::string& archivePath)
{
    try {
        CUnzipFile zip(archivePath);
        ZipEntryInfo info;
        // The CRC is the one recorded in the archive; the entry is not unpacked to get it.
        zip.GetEntryInfo(&info);
        return info.crc;
    } catch (const CFileException&) {
        return std::nullopt;
    } catch (const CZipException&) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> FileCrc(const std::string& filePath)
{
    try {
        CFile file(filePath, CFile::modeRead | CFile::shareDenyWrite);
        std::vector<unsigned char> piece(kPiece * 4);
        uLong crc = crc32(0, nullptr, 0);
        // `got` starts at the full piece size so that the loop runs at least once. An empty file
        // reads 0 bytes and keeps the starting CRC of 0.
        for (unsigned got = kPiece * 4; got == kPiece * 4;) {
            got = file.Read(piece.data(), kPiece * 4);
            crc = crc32(crc, piece.data(), got);
        }
        return static_cast<std::uint32_t>(crc);
    } catch (const CFileException&) {
        return std::nullopt;
    }
}

bool SameFileBytes(const std::string& a, const std::string& b)
{
    try {
        CFile first(a, CFile::modeRead | CFile::shareDenyWrite);
        CFile second(b, CFile::modeRead | CFile::shareDenyWrite);
        // Files of different length are told apart without reading their contents.
        if (first.GetLength() != second.GetLength())
            return false;
        std::vector<char> x(kPiece);
        std::vector<char> y(kPiece);
        for (unsigned got = kPiece; got == kPiece;) {
            got = first.Read(x.data(), kPiece);
            if (second.Read(y.data(), kPiece) != got || !std::equal(x.begin(), x.begin() + got, y.begin()))
                return false;
        }
        return true;
    } catch (const CFileException&) {
        return false;
    }
}
