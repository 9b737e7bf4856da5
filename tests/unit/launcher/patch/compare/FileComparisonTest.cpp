// The comparison of one listed entry with the real local file, its size and its
// last-write time as the file system reports them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "launcher/patch/compare/FileComparison.h"
#include "tests/unit/common/patchinfo/CalendarTime.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/unit/launcher/patch/compare/GameFolderTest.h"

namespace {

class FileComparison : public GameFolderTest {};

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kListed = UtcSeconds(2021, 5, 1, 10, 0, 0);

struct LocalFile {
    std::uint32_t size;
    std::int64_t written;
};

} // namespace

TEST_F(FileComparison, Entries)
{
    // In UTC the zone-dependent reading (U) of the file time is the time itself.
    const ScopedTimeZone zone("UTC0");
    const struct {
        const char* what;
        std::optional<LocalFile> file;  // nothing: no local file
        const char* serverPath;
        std::uint32_t listedSize;
        std::int64_t listedTime;
        bool current;
    } cases[] = {
        {"same size and time", LocalFile{100, kListed}, "data/a.dat", 100, kListed, true},
        {"60 s later", LocalFile{100, kListed + 60}, "data/a.dat", 100, kListed, true},
        {"60 s earlier", LocalFile{100, kListed - 60}, "data/a.dat", 100, kListed, true},
        {"61 s later", LocalFile{100, kListed + 61}, "data/a.dat", 100, kListed, false},
        {"61 s earlier", LocalFile{100, kListed - 61}, "data/a.dat", 100, kListed, false},
        {"same time, other size", LocalFile{100, kListed}, "data/a.dat", 101, kListed, false},
        {"empty file listed empty", LocalFile{0, kListed}, "data/a.dat", 0, kListed, true},
        {"missing", std::nullopt, "data/a.dat", 100, kListed, false},
        {"missing, Custom and Theme", std::nullopt, "Custom/Theme/a.dat", 100, kListed, false},
        {"changed, Custom only", LocalFile{90, kListed + kHour}, "Custom/a.dat", 100, kListed, false},
        {"changed, Theme only", LocalFile{90, kListed + kHour}, "Theme/a.dat", 100, kListed, false},
        {"changed, Custom and Theme", LocalFile{90, kListed + kHour}, "Custom/Theme/a.dat", 100, kListed, true},
        {"changed, both inside other names", LocalFile{90, kListed + kHour}, "MyCustomUiThemes/a.dat", 100, kListed,
         true},
        {"changed, theme in lower case", LocalFile{90, kListed + kHour}, "Custom/theme/a.dat", 100, kListed, false},
        // A 32-bit difference would call this current.
        {"listed 0, file dated 2040", LocalFile{100, UtcSeconds(2040, 1, 1)}, "data/a.dat", 100, 0, false},
    };
    for (const auto& c : cases) {
        const std::string path = "a.dat";
        std::filesystem::remove(path);
        if (c.file) {
            WriteFile(path, c.file->size);
            SetLastWriteTime(path, c.file->written);
        }
        EXPECT_EQ(IsLocalFileCurrent(path, c.serverPath, c.listedSize, c.listedTime), c.current) << c.what;
        // Only a file that is not there at all is told apart as absent.
        EXPECT_EQ(CompareLocalFile(path, c.serverPath, c.listedSize, c.listedTime) == LocalCopy::absent, !c.file)
            << c.what;
    }
    EXPECT_EQ(CompareLocalFile("no such folder\\a.dat", "a.dat", 100, kListed), LocalCopy::absent);
    std::filesystem::create_directory("folder.dat");
    EXPECT_EQ(CompareLocalFile("folder.dat", "folder.dat", 0, kListed), LocalCopy::stale);
}

TEST_F(FileComparison, PathsThatNameNoFile)
{
    const ScopedTimeZone zone("UTC0");
    WriteFile("abc.dat", 100);
    SetLastWriteTime("abc.dat", kListed);
    MakeFolder("data");
    SetLastWriteTime("data", kListed);
    // A pattern would find abc.dat; a folder is not the file it stands in for, not even
    // in a custom theme.
    EXPECT_FALSE(IsLocalFileCurrent("a*.dat", "a.dat", 100, kListed));
    EXPECT_FALSE(IsLocalFileCurrent("ab?.dat", "a.dat", 100, kListed));
    EXPECT_FALSE(IsLocalFileCurrent("data", "data", 0, kListed));
    EXPECT_FALSE(IsLocalFileCurrent("data", "Custom/Theme/data", 0, kListed));
    EXPECT_TRUE(IsLocalFileCurrent("abc.dat", "abc.dat", 100, kListed));
}

// A path over 259 characters is never found, even when the file is there.
TEST_F(FileComparison, PathLength)
{
    const ScopedTimeZone zone("UTC0");
    const std::string folder(200, 'f');
    MakeFolder(folder);
    for (const std::size_t length : {std::size_t(259), std::size_t(260)}) {
        const std::string path = folder + "\\" + std::string(length - folder.size() - 1, 'n');
        ASSERT_EQ(path.size(), length);
        // Through the wide-character calls, which take long paths.
        const std::filesystem::path wide = std::filesystem::current_path() / path;
        std::ofstream(wide, std::ios::binary) << "0123456789";
        ASSERT_TRUE(std::filesystem::exists(wide)) << length;
        const bool found = length <= 259;
        EXPECT_EQ(IsLocalFileCurrent(path, "Custom/Theme/x", 0, 0), found) << length;
    }
}

// The same file and list on machines in two zones.
TEST_F(FileComparison, TwoZones)
{
    // A file that is not an archive's: under the zone-dependent rule (U) it is current where its
    // time was listed and changed nine plus five hours away.
    const std::int64_t written = UtcSeconds(2021, 1, 15, 12, 0, 0);
    WriteFile("plain.dat", 100);
    SetLastWriteTime("plain.dat", written);
    const std::int64_t listedInKorea = written - 9 * kHour;
    {
        const ScopedTimeZone zone("KST-9");
        EXPECT_TRUE(IsLocalFileCurrent("plain.dat", "plain.dat", 100, listedInKorea));
    }
    {
        const ScopedTimeZone zone("EST5EDT");
        EXPECT_FALSE(IsLocalFileCurrent("plain.dat", "plain.dat", 100, listedInKorea));
    }

    // An archive entry stamped 2021-07-15 12:00:00 is listed with those fields read as
    // UTC; unpacking gives the file those fields as its zone's local time.
    const std::int64_t listed = UtcSeconds(2021, 7, 15, 12, 0, 0);
    const struct {
        const char* zone;
        std::int64_t unpackedAt;
    } cases[] = {
        {"KST-9", listed - 9 * kHour},
        {"EST5EDT", listed + 4 * kHour},  // daylight saving in July
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        WriteFile("unpacked.dat", 100);
        SetLastWriteTime("unpacked.dat", c.unpackedAt);
        EXPECT_TRUE(IsLocalFileCurrent("unpacked.dat", "unpacked.dat", 100, listed)) << c.zone;
        EXPECT_FALSE(IsLocalFileCurrent("unpacked.dat", "unpacked.dat", 100, listed + 2 * 60)) << c.zone;
    }
}
