// CFile::GetStatus and CFile::SetStatus: the times and attributes the download and
// unpack steps read and write back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "framework/system/CFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

using FileStatusTest = ScratchFolderTest;

// Checks that the status GetStatus reads and the status SetStatus writes agree with each other and
// with the file on disk. A typical test writes a fixture into its scratch folder, changes some
// fields of a CFileStatus, hands it to SetStatus and reads the file's status again through
// StatusOf. Fields left at their defaults matter too: a zero time leaves the file's time alone,
// while a zero attribute is applied and clears read-only.
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kDirectory = 0x10;

// A function that returns a value cannot use ASSERT_TRUE, so a failed read is recorded with the
// path and the caller carries on.
CFileStatus StatusOf(const std::string& path)
{
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(path, status)) << path;
    return status;
}

// Both times stay at their defaults, so SetStatus changes the attributes without touching the
// times.
CFileStatus OnlyAttribute(std::uint8_t attribute)
{
    CFileStatus status;
    status.m_attribute = attribute;
    return status;
}

TEST_F(FileStatusTest, GetStatusOfAFile)
{
    const std::string path = Write("data.bin", "12345");
    const CFileStatus status = StatusOf(path);
    EXPECT_EQ(status.m_size, 5u);
    // Masked because the system may set other bits on a new file, such as archive.
    EXPECT_EQ(status.m_attribute & (kReadOnly | kDirectory), 0);
    EXPECT_TRUE(std::filesystem::path(status.m_szFullName).is_absolute()) << status.m_szFullName;
    // Compares the file reached, not the spelling, which may differ between the two paths.
    EXPECT_TRUE(std::filesystem::equivalent(status.m_szFullName, path));
    const std::int64_t now = CTime::Now().GetTime();
    EXPECT_LE(std::abs(status.m_mtime.GetTime() - now), 3600) << "a file written just now";
}

TEST_F(FileStatusTest, GetStatusOfSomethingMissing)
{
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(Path("missing.dat"), status));
    EXPECT_FALSE(CFile::GetStatus(Path("missing\\in\\folders.dat"), status));
    EXPECT_TRUE(CFile::GetStatus(Root().string(), status));
    EXPECT_NE(status.m_attribute & kDirectory, 0);
}

TEST_F(FileStatusTest, LastWriteTimesRoundTrip)
{
    const std::string path = Write("data.bin", "x");
    // Zero is absent because SetStatus takes it as "leave this time alone". The pair around
    // 2147483647 would expose a 32-bit value on the way: 2147483648 does not fit a signed one.
    const std::int64_t times[] = {
        1,           // the first second after 1970
        946684800,   // 2000-01-01
        2147483647,  // the last second a 32-bit time_t holds (2038-01-19)
        2147483648,  // the one after it
        4102444800,  // 2100-01-01
        13569465600  // 2400-01-01 (ext4 on the host ends in 2446)
    };
    for (std::int64_t seconds : times) {
        SCOPED_TRACE(seconds);
        CFileStatus status = StatusOf(path);
        status.m_mtime = CTime(seconds);
        CFile::SetStatus(path, status);
        EXPECT_EQ(StatusOf(path).m_mtime.GetTime(), seconds);
    }
}

TEST_F(FileStatusTest, TimesThatAreZeroAreLeftAsTheyAre)
{
    const std::string path = Write("data.bin", "x");
    CFileStatus status;
    status.m_mtime = CTime(1000000000);
    status.m_atime = CTime(1100000000);
    CFile::SetStatus(path, status);

    // The last-write time stays zero here, so only the access time may move, from 1100000000 to
    // 1200000000.
    CFileStatus onlyAccess;
    onlyAccess.m_atime = CTime(1200000000);
    CFile::SetStatus(path, onlyAccess);
    const CFileStatus after = StatusOf(path);
    EXPECT_EQ(after.m_mtime.GetTime(), 1000000000);
    EXPECT_EQ(after.m_atime.GetTime(), 1200000000);
}

TEST_F(FileStatusTest, AttributeZeroClearsReadOnly)
{
    const std::string path = Write("data.bin", "old");
    CFile::SetStatus(path, OnlyAttribute(kReadOnly));
    // Without the bit really set, the clearing below would prove nothing.
    ASSERT_NE(StatusOf(path).m_attribute & kReadOnly, 0);

    // What the downloader does before it replaces a file.
    CFileStatus status = StatusOf(path);
    status.m_attribute = 0;
    CFile::SetStatus(path, status);
    EXPECT_EQ(StatusOf(path).m_attribute & kReadOnly, 0);
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write("new", 3);
    // Closed before Content opens the same file through a stream of its own.
    file.Close();
    EXPECT_EQ(Content("data.bin"), "new");
}

TEST_F(FileStatusTest, AReadOnlyFileGetsNewTimesAndStaysReadOnly)
{
    const std::string path = Write("data.bin", "x");
    CFile::SetStatus(path, OnlyAttribute(kReadOnly));

    CFileStatus status = StatusOf(path);
    status.m_mtime = CTime(1500000000);
    // The status still carries the read-only bit that StatusOf read, so the call must write the
    // time to a read-only file and leave the bit set.
    CFile::SetStatus(path, status);
    const CFileStatus after = StatusOf(path);
    EXPECT_EQ(after.m_mtime.GetTime(), 1500000000);
    EXPECT_NE(after.m_attribute & kReadOnly, 0);
}

TEST_F(FileStatusTest, SetStatusOfAMissingFileThrowsFileNotFound)
{
    CFileStatus status;
    status.m_mtime = CTime(1500000000);
    try {
        CFile::SetStatus(Path("missing.dat"), status);
        FAIL() << "set the status of a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, Path("missing.dat"));
    }
}

} // namespace
