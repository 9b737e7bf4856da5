// Unpacking archives into place on the real file system: what is written, under which
// name, and that a failure never costs a game file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/signed/PatchManifest.h"
#include "common/signed/Sha256.h"
#include "framework/system/WinHandles.h"
#include "common/zip/CZipException.h"
#include "launcher/patch/unpack/UnpackArchive.h"
#include "tests/support/TestFiles.h"

namespace {

std::string Read(const std::string& path) { return ReadWhole(path).value_or("<missing>"); }

// Each test works on copies of the fixtures in a folder of its own.
class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::string("unpack_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ::CreateDirectoryA(m_dir.c_str(), nullptr);
    }
    std::string Copy(const std::string& fixture)
    {
        std::string path = m_dir + "\\" + fixture;
        ::CopyFileA((std::string(KVL_UNPACK_FIXTURES) + "\\" + fixture).c_str(), path.c_str(), FALSE);
        return path;
    }
    std::string In(const std::string& name) const { return m_dir + "\\" + name; }
    std::vector<std::string> FilesIn() const { return FileNamesIn(m_dir); }

    std::string m_dir;
};

TEST_F(UnpackTest, OnlyTheFirstEntryIsWritten)
{
    UnpackOutcome outcome = UnpackFirstEntry(Copy("two.zip"), In("first.txt"), 12);
    EXPECT_EQ(outcome.result, UnpackResult::written);
    EXPECT_EQ(outcome.outputPath, In("first.txt"));
    EXPECT_EQ(Read(In("first.txt")), "first entry\n");
    EXPECT_FALSE(Exists(In("second.txt")));
    EXPECT_TRUE(Exists(In("two.zip"))) << "the caller deletes the archive";
}

// Whether the stored name is the listed file is what Windows makes of the name, not the
// text: every spelling of alias.txt is the listed file, any other file is refused and
// the listed file keeps its content.
TEST_F(UnpackTest, TheStoredNameMustResolveToTheListedFile)
{
    const std::string content = "the listed file's content\n";
    const struct {
        const char* fixture;
        UnpackResult result;
    } cases[] = {
        {"alias-case.zip", UnpackResult::written},
        {"alias-dot-component.zip", UnpackResult::written},
        {"alias-backslash-dot.zip", UnpackResult::written},
        {"alias-trailing-dot.zip", UnpackResult::written},
        {"alias-trailing-blanks.zip", UnpackResult::written},
        {"alias-folder-and-back.zip", UnpackResult::refusedName},
        {"alias-stream.zip", UnpackResult::refusedName},
        {"alias-device.zip", UnpackResult::refusedName},
        {"alias-another-file.zip", UnpackResult::refusedName},
        {"alias-the-archive.zip", UnpackResult::refusedName},
        {"alias-empty.zip", UnpackResult::refusedName},
        {"listed.txt.zip", UnpackResult::refusedName},
        {"nofolder.zip", UnpackResult::refusedName},
        {"parent.zip", UnpackResult::refusedName},
        {"drive.zip", UnpackResult::refusedName},
        {"rooted.zip", UnpackResult::refusedName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        WriteWhole(In("alias.txt"), "old\n");
        const std::string archive = m_dir + "\\alias.zip";
        ::CopyFileA((std::string(KVL_UNPACK_FIXTURES) + "\\" + c.fixture).c_str(), archive.c_str(), FALSE);
        const UnpackOutcome outcome = UnpackFirstEntry(archive, In("alias.txt"), static_cast<std::uint32_t>(content.size()));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(Read(In("alias.txt")), c.result == UnpackResult::written ? content : "old\n");
        EXPECT_TRUE(Exists(archive));
        // Nothing but the listed file and the archive: no file under another spelling.
        EXPECT_EQ(FilesIn(), (std::vector<std::string>{"alias.txt", "alias.zip"}));
    }
    EXPECT_FALSE(Exists("escaped.txt"));
    EXPECT_FALSE(Exists("C:escaped.txt"));
    EXPECT_FALSE(Exists("\\escaped.txt"));
}

// The update list's size bounds what is written: an entry of another size is never put
// in place, and one whose data runs past its declared size is a damaged archive.
TEST_F(UnpackTest, SizesThatLieWriteNothing)
{
    const std::uint32_t listed = 26;
    const struct {
        const char* fixture;
        std::uint32_t listedSize;
        bool damaged;
    } cases[] = {
        {"sized.zip", listed + 1, false},
        {"bomb-declared-small.zip", listed, true},
        {"deflate-declared-large.zip", listed, true},
        {"stored-sizes-differ.zip", listed - 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        WriteWhole(In("sized.txt"), "old\n");
        const std::string archive = Copy(c.fixture);
        if (c.damaged) {
            EXPECT_THROW(UnpackFirstEntry(archive, In("sized.txt"), c.listedSize), CZipException);
            EXPECT_FALSE(Exists(archive));
        } else {
            EXPECT_EQ(UnpackFirstEntry(archive, In("sized.txt"), c.listedSize).result, UnpackResult::wrongSize);
        }
        EXPECT_EQ(Read(In("sized.txt")), "old\n");
        EXPECT_FALSE(Exists(In("sized.txt.kvlunzip")));
    }
    EXPECT_EQ(UnpackFirstEntry(Copy("sized.zip"), In("sized.txt"), listed).result, UnpackResult::written);
}

TEST_F(UnpackTest, AWholeNumberOfPiecesIsWrittenCompletely)
{
    ASSERT_EQ(UnpackFirstEntry(Copy("big.bin.zip"), In("big.bin"), 3 * 16384).result, UnpackResult::written);
    EXPECT_EQ(Read(In("big.bin")), Read(std::string(KVL_UNPACK_FIXTURES) + "\\big.bin.expected"));
}

TEST_F(UnpackTest, AReadOnlyFileIsReplacedAndGetsTheEntrysTime)
{
    WriteWhole(In("plain.txt"), "old content\n");
    ::SetFileAttributesA(In("plain.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(UnpackFirstEntry(Copy("plain.txt.zip"), In("plain.txt"), 14).result, UnpackResult::written);
    EXPECT_EQ(Read(In("plain.txt")), "fresh content\n");
    EXPECT_EQ(::GetFileAttributesA(In("plain.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    // The entry says 2024-05-17 10:20:30 in the machine's local time.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExA(In("plain.txt").c_str(), GetFileExInfoStandard, &data));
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
    ManifestRecord published{*hash.Finish(), fresh.size()};
    ManifestRecord otherDigest = published;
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
        WriteWhole(In("plain.txt"), "the player's good copy\n");
        EXPECT_EQ(UnpackFirstEntry(Copy("plain.txt.zip"), In("plain.txt"), 14, c.record).result, c.result) << c.what;
        EXPECT_EQ(Read(In("plain.txt")), c.content) << c.what;
        EXPECT_FALSE(Exists(In("plain.txt.kvlunzip"))) << c.what;
    }
}

TEST_F(UnpackTest, AnArchiveThatCannotBeOpenedIsAFileError)
{
    EXPECT_EQ(UnpackFirstEntry(In("absent.zip"), In("absent"), 1).result, UnpackResult::fileError);
}

// A damaged archive throws; the game file it would have replaced keeps its content, no
// part file is left, and the archive is gone.
TEST_F(UnpackTest, DamagedContentThrowsAndKeepsTheGameFile)
{
    struct Case {
        const char* fixture;
        const char* output;
        std::uint32_t size;
        int cause;
    } cases[] = {
        {"crc.txt.zip", "crc.txt", 12 * 50, CZipException::crcMismatch},
        {"cut.txt.zip", "cut.txt", 256 * 64, CZipException::corruptData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        WriteWhole(In(c.output), "the player's good copy\n");
        std::string archive = Copy(c.fixture);
        try {
            UnpackFirstEntry(archive, In(c.output), c.size);
            ADD_FAILURE() << "no exception";
        } catch (const CZipException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_NE(e.GetErrorMessage().find(archive), std::string::npos) << e.GetErrorMessage();
        }
        EXPECT_EQ(Read(In(c.output)), "the player's good copy\n");
        EXPECT_FALSE(Exists(In(std::string(c.output) + ".kvlunzip")));
        EXPECT_FALSE(Exists(archive));
    }
}

} // namespace
