// What only the Win32 backend does: sharing modes, the read-only attribute enforced by
// the system, and SetStatus on a file that is held open.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/system/CFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

using SharingTest = ScratchFolderTest;

TEST_F(SharingTest, ShareModesDecideWhoElseMayOpen)
{
    struct Case {
        const char* name;
        unsigned first;   // held open while
        unsigned second;  // this is tried
        bool opens;
    };
    const Case cases[] = {
        {"deny-write lets readers in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {"deny-write keeps writers out", CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {"exclusive keeps readers out", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {"no share flag is exclusive", CFile::modeRead, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny-read keeps readers out", CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny-read lets writers in", CFile::modeWrite | CFile::shareDenyRead, CFile::modeWrite | CFile::shareDenyNone, true},
        {"deny-none lets writers in", CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
        {"deny-write refused to a file open for writing", CFile::modeReadWrite | CFile::shareDenyNone,
         CFile::modeRead | CFile::shareDenyWrite, false},
    };
    const std::string path = Write("shared.dat", "content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile holder(path, c.first);
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path, c.second, &error), c.opens);
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(error.m_lOsError, ERROR_SHARING_VIOLATION);
        }
    }
}

// A status change that another program's open file refuses leaves the file exactly as it
// was. The file starts read-only, which SetStatus has to lift to write the times.
TEST_F(SharingTest, SetStatusOnAFileHeldWithoutSharingThrowsAndLeavesItAsItWas)
{
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    struct Case {
        const char* name;
        std::uint8_t attribute;  // asked for, with a new last-write time
        DWORD after;             // of kKept, once the holder has let go and it is asked again
    };
    const Case cases[] = {
        {"cleared, as the downloader writes it back", 0, 0},
        {"kept read-only", FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
        {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, kKept},
    };
    constexpr std::int64_t kOldTime = 1300000000;
    constexpr std::int64_t kNewTime = 1500000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("held.dat", "content");
        CFileStatus before;
        before.m_mtime = CTime(kOldTime);
        before.m_attribute = FILE_ATTRIBUTE_READONLY;
        CFile::SetStatus(path, before);
        ASSERT_EQ(::GetFileAttributesA(path.c_str()) & kKept, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

        CFileStatus wanted;
        ASSERT_TRUE(CFile::GetStatus(path, wanted));
        wanted.m_attribute = c.attribute;
        wanted.m_mtime = CTime(kNewTime);
        CFile holder(path, CFile::modeRead | CFile::shareExclusive);
        try {
            CFile::SetStatus(path, wanted);
            ADD_FAILURE() << "SetStatus reached a file held without sharing";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(e.m_lOsError, ERROR_SHARING_VIOLATION);
            EXPECT_EQ(e.m_strFileName, path);
            EXPECT_NE(e.GetErrorMessage().find("used by another program"), std::string::npos) << e.GetErrorMessage();
        }
        holder.Close();
        CFileStatus now;
        ASSERT_TRUE(CFile::GetStatus(path, now));
        EXPECT_EQ(now.m_attribute & kKept, FILE_ATTRIBUTE_READONLY) << "the attributes it had";
        EXPECT_EQ(now.m_mtime.GetTime(), kOldTime) << "the time it had";

        EXPECT_NO_THROW(CFile::SetStatus(path, wanted));
        ASSERT_TRUE(CFile::GetStatus(path, now));
        EXPECT_EQ(now.m_attribute & kKept, c.after);
        EXPECT_EQ(now.m_mtime.GetTime(), kNewTime);
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// The read-only bit itself, as the system keeps it. (Wine running as root does not
// refuse to write a read-only file, so refusal cannot be shown here.)
TEST_F(SharingTest, SetStatusWritesTheAttributeByte)
{
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    struct Case {
        std::uint8_t attribute;
        DWORD expected;  // of kKept
    };
    const Case cases[] = {
        {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
        {0, 0},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
        {FILE_ATTRIBUTE_NORMAL, 0},
        {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
        {FILE_ATTRIBUTE_ARCHIVE, 0},
    };
    // One file through all cases: each starts from what the one before left.
    const std::string path = Write("attributes.dat", "x");
    std::int64_t seconds = 1300000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        CFileStatus status;
        ASSERT_TRUE(CFile::GetStatus(path, status));
        status.m_attribute = c.attribute;
        status.m_mtime = CTime(++seconds);
        CFile::SetStatus(path, status);
        EXPECT_EQ(::GetFileAttributesA(path.c_str()) & kKept, c.expected);
        CFileStatus after;
        ASSERT_TRUE(CFile::GetStatus(path, after));
        EXPECT_EQ(after.m_attribute & kKept, c.expected);
        EXPECT_EQ(after.m_mtime.GetTime(), seconds);
    }
}

TEST_F(SharingTest, AMissingFolderIsABadPath)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Path("no-such-folder\\file.dat"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
}

} // namespace
