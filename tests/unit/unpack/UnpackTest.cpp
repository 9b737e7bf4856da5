// Unpacking archives into place on the real file system: what is written, under which
// name, and that a failure never costs a game file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/signed/PatchManifest.h"
#include "common/signed/Sha256.h"
#include "launcher/patch/zip/CZipException.h"
#include "launcher/patch/unpack/UnpackArchive.h"
#include "tests/support/TestFiles.h"

namespace {

// An absent file yields a marker text, so a comparison with expected content fails with a readable
// value.
std::string Read(const std::string& path) { return ReadWhole(path).value_or("<missing>"); }

// Each test works on copies of the fixtures in a folder of its own.
class UnpackTest : public ::testing::Test {
protected:
    // The folder is named after the running test and is relative to the working directory. That
    // keeps the tests' files apart and makes the working directory the parent that an escaping
    // name would reach.
    void SetUp() override
    {
        m_dir = std::string("unpack_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
    }
    // Output lands beside the archive, so copying the fixture first keeps the fixture folder
    // untouched. The FALSE lets a copy overwrite an earlier one, which the test that unpacks the
    // same archive several times relies on.
    std::string Copy(const std::string& fixture)
    {
        std::string path = m_dir + "\\" + fixture;
        ::CopyFileA((std::string(KVL_UNPACK_FIXTURES) + "\\" + fixture).c_str(), path.c_str(), FALSE);
        return path;
    }
    std::string In(const std::string& name) const { return m_dir + "\\" + name; }

    std::string m_dir;
};

TEST_F(UnpackTest, OnlyTheFirstEntryIsWrittenIntoTheArchivesFolder)
{
    UnpackOutcome outcome = UnpackFirstEntry(Copy("two.zip"));
    EXPECT_EQ(outcome.result, UnpackResult::written);
    EXPECT_EQ(outcome.outputPath, In("first.txt"));
    EXPECT_EQ(Read(In("first.txt")), "first entry\n");
    EXPECT_FALSE(Exists(In("second.txt")));
    EXPECT_TRUE(Exists(In("two.zip"))) << "the caller deletes the archive";
}

// The archive's own name suggests listed.txt, but the entry inside is called stored.txt, and the
// entry's name wins.
TEST_F(UnpackTest, TheStoredNameDecidesTheOutputFile)
{
    UnpackOutcome outcome = UnpackFirstEntry(Copy("listed.txt.zip"));
    EXPECT_EQ(outcome.result, UnpackResult::written);
    EXPECT_EQ(outcome.outputPath, In("stored.txt"));
    EXPECT_EQ(Read(In("stored.txt")), "under the stored name\n");
}

// Here the content ends exactly where a piece ends, so no short last piece marks the end of the
// data.
TEST_F(UnpackTest, AWholeNumberOfPiecesIsWrittenCompletely)
{
    // An ASSERT, because comparing the contents says nothing unless the unpacking succeeded.
    ASSERT_EQ(UnpackFirstEntry(Copy("big.bin.zip")).result, UnpackResult::written);
    EXPECT_EQ(Read(In("big.bin")), Read(std::string(KVL_UNPACK_FIXTURES) + "\\big.bin.expected"));
}

TEST_F(UnpackTest, AReadOnlyFileIsReplacedAndGetsTheEntrysTime)
{
    WriteWhole(In("plain.txt"), "old content\n");
    ::SetFileAttributesA(In("plain.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(UnpackFirstEntry(Copy("plain.txt.zip")).result, UnpackResult::written);
    EXPECT_EQ(Read(In("plain.txt")), "fresh content\n");
    // The replacement must not inherit the read-only flag of the file it took the place of.
    EXPECT_EQ(::GetFileAttributesA(In("plain.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    // The entry says 2024-05-17 10:20:30 in the machine's local time.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExA(In("plain.txt").c_str(), GetFileExInfoStandard, &data));
    // File times are kept in UTC while the entry holds local fields, hence the conversion.
    // FileTimeToLocalFileTime applies the offset in force today and not that of the date, so the
    // hour can be off by one across a daylight saving change; the checks below cover the other
    // fields.
    FILETIME local{};
    SYSTEMTIME fields{};
    ::FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    ::FileTimeToSystemTime(&local, &fields);
    EXPECT_EQ(fields.wYear, 2024);
    EXPECT_EQ(fields.wMonth, 5);
    EXPECT_EQ(fields.wDay, 17);
    EXPECT_EQ(fields.wMinute, 20);
    EXPECT_EQ(fields.wSecond, 30);
}

// With the publisher's record of the file, only that file replaces the listed one: the
// archive's entry passed its CRC, but a size or digest that differs keeps the good copy.
TEST_F(UnpackTest, OnlyThePublishersFileReplacesTheListedOne)
{
    const std::string fresh = "fresh content\n";
    Sha256 hash;
    hash.Add(fresh.data(), fresh.size());
    // Digest and size are taken from the 14 bytes the entry unpacks to, so this record matches.
    // The two records below each spoil one field and leave the other right, so each check has to
    // refuse on its own.
    ManifestRecord published{*hash.Finish(), fresh.size()};
    ManifestRecord otherDigest = published;
    // Flipping a single bit in one byte is enough to make the digest differ.
    otherDigest.digest[7] ^= 1;
    ManifestRecord otherSize = published;
    otherSize.size += 1;
    struct Case {
        const char* what;
        const ManifestRecord* record;
        UnpackResult result;
        const char* content;
    };
    const Case cases[] = {
        {"the publisher's file", &published, UnpackResult::written, "fresh content\n"},
        {"another digest", &otherDigest, UnpackResult::notPublished, "the player's good copy\n"},
        {"another size", &otherSize, UnpackResult::notPublished, "the player's good copy\n"},
    };
    for (const Case& c : cases) {
        ::SetFileAttributesA(In("plain.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
        // Each case starts again from the player's copy. Without this, the fresh content written
        // by the first case would still be there when the refusals are checked.
        WriteWhole(In("plain.txt"), "the player's good copy\n");
        EXPECT_EQ(UnpackFirstEntry(Copy("plain.txt.zip"), c.record).result, c.result) << c.what;
        EXPECT_EQ(Read(In("plain.txt")), c.content) << c.what;
        // The working file must be gone after a refusal as well as after a success.
        EXPECT_FALSE(Exists(In("plain.txt.kvlunzip"))) << c.what;
    }
}

TEST_F(UnpackTest, NamesThatLeaveTheFolderWriteNothing)
{
    for (const char* fixture : {"parent.zip", "drive.zip", "rooted.zip"}) {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(UnpackFirstEntry(Copy(fixture)).result, UnpackResult::refusedName);
    }
    // These are the places the names could lead to: the folder above the test's own, the current
    // folder of drive C, and the root of the current drive.
    EXPECT_FALSE(Exists("escaped.txt"));
    EXPECT_FALSE(Exists("C:escaped.txt"));
    EXPECT_FALSE(Exists("\\escaped.txt"));
}

TEST_F(UnpackTest, AStoredNameIntoAMissingFolderIsAFileErrorAndLeavesNothing)
{
    UnpackOutcome outcome = UnpackFirstEntry(Copy("nofolder.zip"));
    EXPECT_EQ(outcome.result, UnpackResult::fileError);
    EXPECT_FALSE(outcome.error.empty());
    // The folder named in the entry is not created on the way to the error.
    EXPECT_FALSE(Exists(In("missing")));
}

TEST_F(UnpackTest, AnArchiveThatCannotBeOpenedIsAFileError)
{
    // `In` only builds the path and copies nothing, so there is no such file. The failure comes
    // back as a result, whereas damaged content throws.
    EXPECT_EQ(UnpackFirstEntry(In("absent.zip")).result, UnpackResult::fileError);
}

// A damaged archive throws; the game file it would have replaced keeps its content, no
// part file is left, and the archive is gone.
TEST_F(UnpackTest, DamagedContentThrowsAndKeepsTheGameFile)
{
    // `output` is the game file the archive would replace, and `cause` tells a checksum that does
    // not match from data that cannot be unpacked.
    struct Case {
        const char* fixture;
        const char* output;
        int cause;
    } cases[] = {
        {"crc.txt.zip", "crc.txt", CZipException::crcMismatch},
        {"cut.txt.zip", "cut.txt", CZipException::corruptData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        WriteWhole(In(c.output), "the player's good copy\n");
        // The path is kept because the exception's message must contain it and the archive's
        // removal is checked afterwards.
        std::string archive = Copy(c.fixture);
        try {
            UnpackFirstEntry(archive);
            ADD_FAILURE() << "no exception";
        } catch (const CZipException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_NE(e.GetErrorMessage().find(archive), std::string::npos) << e.GetErrorMessage();
        }
        EXPECT_EQ(Read(In(c.output)), "the player's good copy\n");
        EXPECT_FALSE(Exists(In(std::string(c.output) + ".kvlunzip")));
        // After a successful unpacking the archive stays for the caller to delete, but a damaged
        // one is already removed when the exception arrives.
        EXPECT_FALSE(Exists(archive));
    }
}

} // namespace
