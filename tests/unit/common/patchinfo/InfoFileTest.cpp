// The information files as the launcher reads them: the version file, the two KVL.dat
// files and the header of the applied update list, from their text; and the pieces in
// which a file and a text are read, which are the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/system/CStdioFile.h"
#include "common/patchinfo/InfoLineReader.h"
#include "common/patchinfo/InstalledVersion.h"
#include "common/patchinfo/KvlVersion.h"
#include "common/patchinfo/VersionFile.h"

namespace {

// A file of the given bytes under a name of the running test; removed at the end.
class ScratchFile {
public:
    // Must be constructed while a test runs, because current_test_info() is null outside one. Two
    // objects alive in the same test would share one path.
    explicit ScratchFile(const std::string& content)
        : m_path(std::string("patch_info_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // The name of a parameterized test contains a slash, which would point into a directory
        // that does not exist.
        for (char& c : m_path)
            if (c == '/')
                c = '_';
        // Binary mode keeps the line ends as given, and the temporary stream closes here, so a
        // reader opened afterwards sees the whole content.
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << content;
    }
    // Runs also when a failed ASSERT leaves the test early.
    ~ScratchFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// An empty optional stands for a file without a third line; a third line without a number gives 0
// instead.
struct VersionCase {
    const char* name;
    std::string content;
    std::optional<std::int32_t> version;
};

class PublishedVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PublishedVersionTest, ReadsThirdLine)
{
    InfoTextLines lines(GetParam().content);
    EXPECT_EQ(ReadPublishedVersion(lines), GetParam().version);
}

// Digits are read up to the first other character, so " 42xyz" is 42, and a number too large for
// 32 bits stops at the maximum. In the long-line row the third piece is "b", which has no digits
// and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Files, PublishedVersionTest,
    ::testing::Values(VersionCase{"CrLf", "KVL patch version\r\nlive\r\n15\r\n", 15},
                      VersionCase{"LaterLinesIgnored", "a\nb\n17\n18\n", 17},
                      VersionCase{"NoFinalLineFeed", "a\nb\n 42xyz", 42},
                      VersionCase{"EmptyThirdLine", "a\nb\n\n", 0},
                      VersionCase{"BeyondRange", "a\nb\n99999999999\n", std::numeric_limits<std::int32_t>::max()},
                      // 300 characters come back as two reads, so "b" is the third.
                      VersionCase{"LongFirstLineCountsTwice", std::string(300, 'x') + "\nb\n15\n", 0},
                      VersionCase{"TwoLines", "a\nb\n", std::nullopt},
                      VersionCase{"EmptyFile", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoLineReaderTest, ReadsAtMost259Characters)
{
    // The first line fills a whole read, so its line end comes back alone as a piece of its own.
    // The second has 258 characters and a line feed, 259 together, and fits into one read.
    const ScratchFile file(std::string(259, 'a') + "\r\n" + std::string(258, 'b') + "\r\n");
    CStdioFile reader;
    ASSERT_TRUE(InfoLineReader::Open(reader, file.Path()));
    std::string line;
    ASSERT_TRUE(InfoLineReader::ReadLine(reader, line));
    EXPECT_EQ(line, std::string(259, 'a'));
    ASSERT_TRUE(InfoLineReader::ReadLine(reader, line));
    EXPECT_EQ(line, "\n");
    ASSERT_TRUE(InfoLineReader::ReadLine(reader, line));
    EXPECT_EQ(line, std::string(258, 'b') + "\n");
    // The final line feed does not start another, empty line.
    EXPECT_FALSE(InfoLineReader::ReadLine(reader, line));
}

// The readers' cases are given as text: a text must come back in the pieces its file
// would, through text mode, long lines and zero bytes.
TEST(InfoLineReaderTest, TextReadsAsItsFile)
{
    // These cover CRs with and without a line feed, lines at and around the 259 limit, and zero
    // bytes. The length 19 is given because the text would otherwise end at its first zero byte;
    // it also takes in the literal's terminator, so that content ends with a zero byte after the
    // last line feed.
    const std::string contents[] = {
        "",
        "a\r\nb\r\n15\r\n",
        "lone\rcarriage\r\r\nreturns\r",
        std::string(259, 'a') + "\r\n" + std::string(258, 'b') + "\r\n" + std::string(600, 'c'),
        std::string(258, 'd') + "\r\nx",
        std::string("zero\0byte\nafter\n\0\n", 19),
        "no final line feed",
    };
    for (const std::string& content : contents) {
        // Only the first 40 characters label a failure, escaped so that control characters stay
        // readable.
        SCOPED_TRACE(::testing::PrintToString(content.substr(0, 40)));
        const ScratchFile file(content);
        CStdioFile reader;
        ASSERT_TRUE(InfoLineReader::Open(reader, file.Path()));
        InfoFileLines fromFile(reader);
        InfoTextLines fromText(content);
        std::string filePiece;
        std::string textPiece;
        for (;;) {
            const bool more = fromFile.ReadLine(filePiece);
            // Both sources must end at the same piece. The ASSERT leaves the test when one runs
            // out first, before the pieces are compared.
            ASSERT_EQ(fromText.ReadLine(textPiece), more);
            if (!more)
                break;
            EXPECT_EQ(textPiece, filePiece);
        }
    }
}

TEST(InfoLineReaderTest, MissingFileDoesNotOpen)
{
    CStdioFile reader;
    EXPECT_FALSE(InfoLineReader::Open(reader, "patch_info_no_such_file.dat"));
}

struct KvlCase {
    const char* name;
    std::string content;
    float version;
};

class KvlVersionTest : public ::testing::TestWithParam<KvlCase> {};

// The exact comparison of floats is sound here because 1.5, 2, 0.25 and 3 have exact binary forms.
TEST_P(KvlVersionTest, ReadsFirstLine)
{
    InfoTextLines lines(GetParam().content);
    EXPECT_EQ(ReadKvlVersion(lines), GetParam().version);
}

// The word is case-sensitive, the equals sign is required and blanks around it are optional.
// Whatever does not fit gives 0, and a proper line further down does not help.
INSTANTIATE_TEST_SUITE_P(
    Files, KvlVersionTest,
    ::testing::Values(KvlCase{"Plain", "version = 1.5\r\n", 1.5f}, KvlCase{"TrailingZero", "version = 1.50\r\n", 1.5f},
                      KvlCase{"NoBlanks", "version=2\n", 2.0f}, KvlCase{"ManyBlanks", "version \t=   0.25\n", 0.25f},
                      KvlCase{"OnlyFirstLineCounts", "comment\nversion = 3\n", 0.0f},
                      KvlCase{"CapitalIsAnotherWord", "Version = 1\n", 0.0f},
                      KvlCase{"NoNumber", "version = x\n", 0.0f}, KvlCase{"NoEquals", "version 1.5\n", 0.0f},
                      KvlCase{"Empty", "", 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KvlVersionTest, FromAFile)
{
    // A missing file reads as version 0, just like a file without a version.
    EXPECT_EQ(ReadKvlVersion("patch_info_no_such_kvl.dat"), 0.0f);
    const ScratchFile file("version = 1.5\r\n");
    EXPECT_EQ(ReadKvlVersion(file.Path()), 1.5f);
}

TEST(KvlVersionTest, Comparison)
{
    EXPECT_TRUE(SameKvlVersion(ParseKvlVersionLine("version = 1.5"), ParseKvlVersionLine("version = 1.50")));
    EXPECT_TRUE(SameKvlVersion(0.0f, ParseKvlVersionLine("garbage")));
    // Versions are numbers, not texts: 1.5 equals 1.50 but not 1.51.
    EXPECT_FALSE(SameKvlVersion(ParseKvlVersionLine("version = 1.5"), ParseKvlVersionLine("version = 1.51")));
    // Texts that differ only beyond the precision of a 32-bit float name one version.
    EXPECT_TRUE(SameKvlVersion(ParseKvlVersionLine("version = 0.1"), ParseKvlVersionLine("version = 0.100000001")));
    // NaN is equal to nothing, itself included, so a version that is not a number never counts as
    // the same.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(SameKvlVersion(notANumber, notANumber));
    EXPECT_FALSE(SameKvlVersion(notANumber, 1.5f));
}

// Here 0 means that no version was found; there is no separate value for a missing one.
struct InstalledCase {
    const char* name;
    std::string content;
    std::int32_t version;
};

class InstalledVersionTest : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledVersionTest, ReadsSixthLine)
{
    InfoTextLines lines(GetParam().content);
    EXPECT_EQ(ReadInstalledVersion(lines), GetParam().version);
}

// The marker may stand anywhere in the first line but not in a later one. In the FiveLines row 17
// is on the fifth line, so there is no sixth to read and the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Files, InstalledVersionTest,
    ::testing::Values(
        InstalledCase{"Header", "[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n17\r\n[17]\r\n", 17},
        InstalledCase{"MarkerInsideFirstLine", "list [OLDVERSION] of KVL\n2\n3\n4\n5\n18\n", 18},
        InstalledCase{"SixthLineWithoutLineFeed", "[OLDVERSION]\n2\n3\n4\n5\n19", 19},
        InstalledCase{"NoMarker", "[VERSION]\n2\n3\n4\n5\n17\n", 0},
        InstalledCase{"MarkerOnSecondLine", "header\n[OLDVERSION]\n3\n4\n5\n17\n", 0},
        InstalledCase{"FiveLines", "[OLDVERSION]\n2\n3\n4\n17\n", 0},
        InstalledCase{"OnlyMarker", "[OLDVERSION]\n", 0},
        InstalledCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledVersionTest, FromAFile)
{
    // The overload that takes a path gives 0 for a missing file, the same as for a list without
    // the marker.
    EXPECT_EQ(ReadInstalledVersion("patch_info_no_such_list.dat"), 0);
    const ScratchFile file("[OLDVERSION]\r\nKVL\r\nLIVE1\r\n-\r\n-\r\n17\r\n");
    EXPECT_EQ(ReadInstalledVersion(file.Path()), 17);
}

}  // namespace
