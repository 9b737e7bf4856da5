// CFile: opening in each mode, reading, writing, seeking, and how failures surface.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/system/CFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

using FileTest = ScratchFolderTest;

// Exercises CFile on real files in a scratch folder and checks the outcome through a second route
// where it can. Failures surface in two ways: the constructor and the operations throw
// CFileException, while Open returns false and fills an error record if given one. Content reads a
// file back independently of CFile; ReadAll reads through the open CFile itself. ReadAll sizes a
// string from GetLength, rewinds, reads once and shrinks the string to the count returned, so the
// caller's earlier position is lost.
std::string ReadAll(CFile& file)
{
    std::string content(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    content.resize(file.Read(content.data(), static_cast<unsigned>(content.size())));
    return content;
}

TEST_F(FileTest, MissingFileThrowsFileNotFoundFromTheConstructor)
{
    const std::string path = Path("missing.dat");
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        FAIL() << "a missing file was opened";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, path);
        // The system's error number differs between platforms, so only its presence is checked.
        EXPECT_NE(e.m_lOsError, 0);
    }
}

TEST_F(FileTest, OpenReportsFailureThroughItsResult)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("missing.dat"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A failed Open must leave the object closed and without a path, not half set up.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.GetFilePath().empty());
    EXPECT_FALSE(file.Open(Path("missing.dat"), CFile::modeRead));  // no error record: no crash
}

TEST_F(FileTest, CreateModes)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool exists;
        bool opens;
        const char* contentAfter;  // after writing "NEW" at the start
    };
    // The fixture "OLDold content" shows which bytes survive: writing "NEW" over the first three
    // gives "NEWold content", while a truncated file holds just "NEW".
    const Case cases[] = {
        {"create empties an existing file", CFile::modeCreate | CFile::modeWrite, true, true, "NEW"},
        {"create makes a missing file", CFile::modeCreate | CFile::modeWrite, false, true, "NEW"},
        {"no-truncate keeps the content", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, true, true,
         "NEWold content"},
        {"no-truncate makes a missing file", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false, true,
         "NEW"},
        {"plain write opens an existing file", CFile::modeWrite, true, true, "NEWold content"},
        {"plain write does not create", CFile::modeWrite, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("create.dat");
        // The cases share one file name, so what the previous case left must go before a "missing"
        // case runs. Removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (c.exists)
            Write("create.dat", "OLDold content");
        CFile file;
        // Stops the test on a mismatch, because the write below needs an open file.
        ASSERT_EQ(file.Open(path, c.flags), c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(file.GetFilePath(), path);
        file.Write("NEW", 3);
        // These flags name no share mode, which means exclusive on Windows, so the file has to be
        // closed before Content can open it.
        file.Close();
        EXPECT_EQ(Content("create.dat"), c.contentAfter);
    }
}

TEST_F(FileTest, ReadWriteAndSeek)
{
    const std::string path = Path("data.bin");
    CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    const std::string payload = "0123456789";
    file.Write(payload.data(), static_cast<unsigned>(payload.size()));
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);

    char buffer[16] = {};
    // Four back from the end of ten bytes is position 6. The read then asks for 16 bytes and gets
    // the 4 that remain.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u) << "fewer only at the end";
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // At the end a read returns 0 and does not throw.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    // Relative to position 2, so 2 + 3 = 5, and the next two bytes are "56".
    EXPECT_EQ(file.Seek(3, CFile::current), 5u);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "56");

    // Past the end is a valid position; a write there extends the file.
    EXPECT_EQ(file.Seek(12, CFile::begin), 12u);
    file.Write("X", 1);
    // One byte written at offset 12 makes the length 13. Offsets 10 and 11 were never written and
    // read back as zero bytes.
    EXPECT_EQ(file.GetLength(), 13u);
    // The length 13 is passed explicitly because a plain literal would end at the first zero byte.
    EXPECT_EQ(ReadAll(file), std::string("0123456789\0\0X", 13));
}

TEST_F(FileTest, SeekBeforeTheStartThrowsBadSeek)
{
    CFile file(Write("data.bin", "abc"), CFile::modeRead);
    // Starting from 1 makes the seek below land at -1, and lets the last check tell a kept
    // position from one reset to 0.
    file.Seek(1, CFile::begin);
    try {
        file.Seek(-2, CFile::current);
        FAIL() << "seeked before the start";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
    EXPECT_EQ(file.GetPosition(), 1u) << "a failed seek leaves the position";
}

TEST_F(FileTest, WritingToAFileOpenedForReadingThrows)
{
    CFile file(Write("data.bin", "abc"), CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_THROW(file.Write("x", 1), CFileException);
    EXPECT_EQ(Content("data.bin"), "abc");
}

TEST_F(FileTest, OperationsOnAClosedFileThrowOrDoNothing)
{
    CFile file(Write("data.bin", "abc"), CFile::modeRead);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.GetFilePath().empty());
    EXPECT_NO_THROW(file.Close());
    char c;
    // Closing twice is harmless, but reading or asking for the length without an open file must
    // throw.
    EXPECT_THROW(file.Read(&c, 1), CFileException);
    EXPECT_THROW(file.GetLength(), CFileException);
}

TEST_F(FileTest, OpeningAgainClosesTheFirstFile)
{
    CFile file(Write("a.txt", "first"), CFile::modeRead);
    ASSERT_TRUE(file.Open(Write("b.txt", "second"), CFile::modeRead));
    EXPECT_EQ(ReadAll(file), "second");
    // The first file is no longer held: it can be removed.
    EXPECT_NO_THROW(CFile::Remove(Path("a.txt")));
}

TEST_F(FileTest, MovingHandsTheOpenFileOver)
{
    CFile first(Write("a.txt", "content"), CFile::modeRead);
    CFile second(std::move(first));
    // Looking at a moved-from object is deliberate: the move must leave it closed and with an
    // empty path.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(first.GetFilePath().empty());
    EXPECT_EQ(second.GetFilePath(), Path("a.txt"));
    EXPECT_EQ(ReadAll(second), "content");

    CFile third(Write("b.txt", "other"), CFile::modeRead);
    // The target already holds b.txt, so the assignment must close that file before or while it
    // takes over a.txt.
    third = std::move(second);
    EXPECT_EQ(ReadAll(third), "content");
    // b.txt was closed by the assignment.
    EXPECT_NO_THROW(CFile::Remove(Path("b.txt")));
}

TEST_F(FileTest, Remove)
{
    Write("b.txt", "b");
    CFile::Remove(Path("b.txt"));
    EXPECT_FALSE(std::filesystem::exists(Path("b.txt")));
    try {
        // The first Remove succeeded, so this one meets a missing file and must throw with its
        // name.
        CFile::Remove(Path("b.txt"));
        FAIL() << "removed a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, Path("b.txt"));
    }
}

TEST(FileExceptionTest, MessagesNameTheFileAndTheReason)
{
    struct Case {
        CFileException error;
        const char* message;
    };
    // An empty name turns the wording into "a file". The system error number appears only in the
    // generic message, where the cause says nothing more precise.
    const Case cases[] = {
        {{CFileException::sharingViolation, 32, "data\\a.txt"},
         "Cannot access the file \"data\\a.txt\": it is used by another program."},
        {{CFileException::fileNotFound, 2, "version.dat"}, "Cannot access the file \"version.dat\": it was not found."},
        {{CFileException::diskFull, 112, ""}, "Cannot access a file: the disk is full."},
        {{CFileException::genericException, 1234, "x"},
         "Cannot access the file \"x\": an unexpected error occurred (system error 1234)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.GetErrorMessage(), c.message);
}

} // namespace
