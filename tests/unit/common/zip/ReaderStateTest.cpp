// Calls on a reader whose state does not allow them, and the calls that do nothing.
#include <gtest/gtest.h>

#include <functional>

#include "framework/system/CFile.h"
#include "framework/system/CFileException.h"
#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

// The cause thrown by `call`, or 0 when it returns.
int CauseOf(const std::function<void()>& call, std::string* path = nullptr)
{
    try {
        call();
    } catch (const CZipException& e) {
        if (path != nullptr)
            *path = e.m_strArchivePath;
        return e.m_cause;
    }
    return 0;
}

const std::string kPlain = FixturePath("crafted/plain.zip");

} // namespace

TEST(ReaderState, CallsAfterCloseArchive)
{
    CUnzipFile reader(kPlain);
    reader.CloseArchive();
    EXPECT_FALSE(reader.HasOpenArchive());
    EXPECT_NO_THROW(reader.CloseArchive());
    EXPECT_NO_THROW(reader.CloseEntry());
    EXPECT_FALSE(reader.NextEntry());

    char buffer[16];
    ZipEntryInfo info;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"OpenEntry", [&] { reader.OpenEntry(); }},
        {"ReadEntry", [&] { reader.ReadEntry(buffer, sizeof buffer); }},
        {"GetEntryInfo", [&] { reader.GetEntryInfo(&info); }},
        {"FirstEntry", [&] { reader.FirstEntry(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        std::string path = "unset";
        EXPECT_EQ(CauseOf(call, &path), CZipException::badParameter);
        EXPECT_EQ(path, ""); // no archive is open to be named
    }
}

TEST(ReaderState, ReadEntryWithoutAnOpenEntry)
{
    CUnzipFile reader(kPlain);
    char buffer[16];
    std::string path;
    EXPECT_EQ(CauseOf([&] { reader.ReadEntry(buffer, sizeof buffer); }, &path), CZipException::badParameter);
    EXPECT_EQ(path, kPlain);
    EXPECT_NO_THROW(reader.CloseEntry());
}

TEST(ReaderState, EmptyReadsDeliverNothingAndTakeNothing)
{
    CUnzipFile reader(kPlain);
    reader.OpenEntry();
    char buffer[16];
    EXPECT_EQ(reader.ReadEntry(buffer, 0), 0);
    EXPECT_EQ(reader.ReadEntry(nullptr, sizeof buffer), 0);
    EXPECT_EQ(ReadToEnd(reader), ReadFileBytes(FixturePath("crafted/plain.content")));
}

// Opening another entry closes the first, half read, without a CRC test.
TEST(ReaderState, OpenEntryClosesTheOpenOne)
{
    CUnzipFile reader(FixturePath("crafted/buffers.zip"));
    reader.OpenEntry();
    char buffer[3];
    ASSERT_EQ(reader.ReadEntry(buffer, sizeof buffer), 3);
    ASSERT_TRUE(reader.NextEntry());
    reader.OpenEntry();
    std::string second;
    for (int i = 0; i < 10; ++i)
        second += "second\n";
    EXPECT_EQ(ReadToEnd(reader), second);
    EXPECT_NO_THROW(reader.CloseEntry());
}

// A reader goes, whatever it is in the middle of; the sanitizers' leak check watches the
// blocks that the inflater held.
TEST(ReaderState, DestructionInTheMiddleOfAnEntry)
{
    for (const char* archive : {"crafted/three-blocks-deflated.zip", "crafted/crc-mismatch.zip"}) {
        SCOPED_TRACE(archive);
        CUnzipFile reader(FixturePath(archive));
        reader.OpenEntry();
        char buffer[1000];
        EXPECT_EQ(reader.ReadEntry(buffer, sizeof buffer), 1000);
    }
}

TEST(ReaderState, OpenArchiveOnAnOpenReaderDoesNothing)
{
    CUnzipFile reader(kPlain);
    reader.OpenArchive(FixturePath("crafted/buffers.zip"));
    ZipEntryInfo info;
    reader.GetEntryInfo(&info);
    EXPECT_EQ(info.nameLength, 5u); // still plain.zip's "a.txt"
}

TEST(ReaderState, ReopenAfterClose)
{
    CUnzipFile reader(kPlain);
    reader.CloseArchive();
    reader.OpenArchive(FixturePath("crafted/buffers.zip"));
    ZipEntryInfo info;
    reader.GetEntryInfo(&info);
    EXPECT_EQ(info.nameLength, 16u);

    // An archive that is refused leaves the reader without one, not half open.
    reader.CloseArchive();
    EXPECT_THROW(reader.OpenArchive(FixturePath("crafted/end-record-only.zip")), CZipException);
    EXPECT_FALSE(reader.HasOpenArchive());
}

TEST(ReaderState, MissingArchiveRaisesTheFileError)
{
    EXPECT_THROW(CUnzipFile reader(FixturePath("crafted/no-such-archive.zip")), CFileException);
}

#ifdef _WIN32
// While a reader holds the archive, others may read it but not write it.
TEST(ReaderState, ArchiveIsSharedForReadingOnly)
{
    CUnzipFile reader(kPlain);
    CFile other;
    EXPECT_TRUE(other.Open(kPlain, CFile::modeRead | CFile::shareDenyNone));
    other.Close();
    CFileException error;
    EXPECT_FALSE(other.Open(kPlain, CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}
#endif

TEST(ReaderState, ErrorMessagesNameTheArchive)
{
    const struct {
        int cause;
        const char* message;
    } cases[] = {
        {CZipException::badArchive, "The archive \"x.zip\" is damaged."},
        {CZipException::crcMismatch, "The archive \"x.zip\" failed its CRC check."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CZipException(c.cause, "x.zip").GetErrorMessage(), c.message);
    EXPECT_EQ(CZipException(CZipException::badArchive, "").GetErrorMessage(), "The archive is damaged.");
}

// The reader's internal codes and zlib's results become the causes the caller sees.
TEST(ReaderState, InternalCodesMapToCauses)
{
    const std::pair<int, int> cases[] = {
        {1, CZipException::streamEnded},     {2, CZipException::dictionaryNeeded},
        {-1, CZipException::systemError},    {-2, CZipException::streamStateError},
        {-3, CZipException::corruptData},    {-4, CZipException::outOfMemory},
        {-5, CZipException::noProgress},     {-6, CZipException::zlibVersionMismatch},
        {-102, CZipException::badParameter}, {-103, CZipException::badArchive},
        {-105, CZipException::crcMismatch},  {0, CZipException::unknownError},
        {-104, CZipException::unknownError}, {-7, CZipException::unknownError},
    };
    for (const auto& [code, cause] : cases)
        EXPECT_EQ(CZipException::CauseFromCode(code), cause) << "code " << code;
}
