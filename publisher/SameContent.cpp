#include "publisher/SameContent.h"

#include <algorithm>
#include <vector>

#include "framework/CFile.h"
#include "launcher/patch/zip/CUnzipFile.h"
#include "launcher/patch/zip/CZipException.h"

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
            if (n < 0 || static_cast<unsigned>(n) != got || !std::equal(packed.begin(), packed.begin() + n, plain.begin()))
                return false;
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

bool SameFileBytes(const std::string& a, const std::string& b)
{
    try {
        CFile first(a, CFile::modeRead | CFile::shareDenyWrite);
        CFile second(b, CFile::modeRead | CFile::shareDenyWrite);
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
