// Entry lines of the update list: the path up to the first pair of spaces, the numbers
// from column 150.
#include "common/patchinfo/EntryLine.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// `path`, blanks up to `column`, then `numbers`.
std::string At(const std::string& path, std::size_t column, const std::string& numbers)
{
    // The resize pads a short path and would also cut one longer than the column, so a path has to
    // be shorter than the column for its closing blanks to exist.
    std::string line = path;
    line.resize(column, ' ');
    return line + numbers;
}

// The usual line: a path of 17 characters, blanks, and the numbers starting exactly at column 150,
// counted from 0.
std::string Numbers(const std::string& numbers) { return At("Client\\data\\a.txt", 150, numbers); }

// 7 characters of "Client\" and 141 more make 148, the longest path that still leaves room for two
// spaces in front of column 150.
const std::string kPath148 = "Client\\" + std::string(141, 'p');

// One line and the fields expected from it; localPath is serverPath without its first component.
struct SplitCase {
    const char* name;
    std::string line;
    std::string serverPath;
    std::string localPath;
    std::uint32_t fileSize;
    std::uint32_t downloadSize;
    std::int64_t time;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// Each line is split twice, once into a new entry and once into a used one, and both must give the
// same fields.
TEST_P(SplitTest, Fields)
{
    const SplitCase& c = GetParam();
    const auto entry = SplitEntryLine(c.line);
    // Stops the test here on a refused line, since the checks below dereference the result.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->serverPath, c.serverPath);
    EXPECT_EQ(entry->localPath, c.localPath);
    EXPECT_EQ(entry->fileSize, c.fileSize);
    EXPECT_EQ(entry->downloadSize, c.downloadSize);
    EXPECT_EQ(entry->time, c.time);

    // The scan splits every line into one entry: nothing of the line before may survive.
    EntryLine reused;
    // Fills the entry with values that would show if they stayed: the replace turns "data" into 60
    // letters, which gives long paths and moves the numbers from column 150 to 206, where they are
    // still found after blanks. A later line with no numbers must then read 0, 0, 0 and not 11,
    // 22, 33.
    ASSERT_TRUE(SplitEntryLineInto(Numbers("11 22 33\n").replace(7, 4, std::string(60, 'z')), reused));
    ASSERT_TRUE(SplitEntryLineInto(c.line, reused));
    EXPECT_EQ(reused.serverPath, c.serverPath);
    EXPECT_EQ(reused.localPath, c.localPath);
    EXPECT_EQ(reused.fileSize, c.fileSize);
    EXPECT_EQ(reused.downloadSize, c.downloadSize);
    EXPECT_EQ(reused.time, c.time);
}

// The rows probe the edges of the format. Sizes and times too large for their type stop at its
// maximum, so 4294967296 reads as 4294967295. The time may have up to 29 characters: 19 zeros and
// 10 digits still convert, one more zero makes the field count as 0. A line that ends before
// column 150 keeps its paths and has zeros for numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    ::testing::Values(
        SplitCase{"Plain", Numbers("900 300 1700000000\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, 1700000000},
        SplitCase{"Path148ThenTwoSpaces", kPath148 + "  900 300 7\n", kPath148, std::string(141, 'p'), 900, 300, 7},
        SplitCase{"NumbersAfterColumn150", At("Client\\a.txt", 157, "900 300 7\n"), "Client\\a.txt", "a.txt", 900, 300, 7},
        // The number began at column 147: its first three digits lie before 150.
        SplitCase{"NumberBeforeColumn150", At("Client\\a.txt", 147, "12345 300 7\n"), "Client\\a.txt", "a.txt", 45, 300, 7},
        SplitCase{"PathWithSingleSpaces", At("Client\\My Docs\\a b.txt", 150, "1 2 3"), "Client\\My Docs\\a b.txt",
                  "My Docs\\a b.txt", 1, 2, 3},
        SplitCase{"DeepFirstComponentOnlyDropped", Numbers("1 2 3"), "Client\\data\\a.txt", "data\\a.txt", 1, 2, 3},
        SplitCase{"NoLineFeed", Numbers("900 300 7"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, 7},
        SplitCase{"CarriageReturnLeft", Numbers("900 300 7\r"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, 7},
        SplitCase{"TabsBetweenNumbers", Numbers("900\t300\t7\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, 7},
        SplitCase{"Time29Characters", Numbers("900 300 " + std::string(19, '0') + "1700000000\n"),
                  "Client\\data\\a.txt", "data\\a.txt", 900, 300, 1700000000},
        SplitCase{"Time30CharactersCountsZero", Numbers("900 300 " + std::string(20, '0') + "1700000000\n"),
                  "Client\\data\\a.txt", "data\\a.txt", 900, 300, 0},
        SplitCase{"TimeStopsAtNonDigit", Numbers("900 300 1700000000x\n"), "Client\\data\\a.txt", "data\\a.txt", 900,
                  300, 1700000000},
        SplitCase{"NegativeTime", Numbers("900 300 -60\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, -60},
        SplitCase{"TimeMissing", Numbers("900 300\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 300, 0},
        SplitCase{"OnlySize", Numbers("900\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 0, 0},
        SplitCase{"NoNumbers", Numbers("\n"), "Client\\data\\a.txt", "data\\a.txt", 0, 0, 0},
        // A field that does not convert leaves it and the later ones at 0.
        SplitCase{"SizeNotANumber", Numbers("abc 300 7\n"), "Client\\data\\a.txt", "data\\a.txt", 0, 0, 0},
        SplitCase{"DownloadSizeNotANumber", Numbers("900 x 7\n"), "Client\\data\\a.txt", "data\\a.txt", 900, 0, 0},
        SplitCase{"ShortLineHasNoNumbers", "Client\\a.txt  900 300 7\n", "Client\\a.txt", "a.txt", 0, 0, 0},
        SplitCase{"SizeBeyond32Bits", Numbers("4294967296 4294967295 1\n"), "Client\\data\\a.txt", "data\\a.txt",
                  std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max(), 1},
        SplitCase{"TimeBeyond64Bits", Numbers("1 2 99999999999999999999\n"), "Client\\data\\a.txt", "data\\a.txt", 1,
                  2, std::numeric_limits<std::int64_t>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

// A line that must be refused as a whole, in contrast to bad numbers, which only become 0.
struct UnsplittableCase {
    const char* name;
    std::string line;
};

class UnsplittableTest : public ::testing::TestWithParam<UnsplittableCase> {};

// Both forms of the splitter have to refuse the line; what the reused entry holds afterwards is
// not checked.
TEST_P(UnsplittableTest, GivesNothing)
{
    EXPECT_FALSE(SplitEntryLine(GetParam().line));
    EntryLine reused;
    EXPECT_FALSE(SplitEntryLineInto(GetParam().line, reused));
}

// The path must end at a pair of spaces before column 150 and must have something on both sides of
// its first backslash. "readme.txt" has no component to drop, "Client\" leaves nothing after the
// drop, and a leading pair makes the path empty. The deletion line has no pair of spaces at all,
// so it is not taken for an entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnsplittableTest,
    ::testing::Values(UnsplittableCase{"Empty", ""}, UnsplittableCase{"OnlyLineFeed", "\n"},
                      UnsplittableCase{"NoPairOfSpaces", "Client\\data\\a.txt 900 300 7\n"},
                      // 149 characters of path: the pair would reach into column 150.
                      UnsplittableCase{"Path149", kPath148 + "q  900 300 7\n"},
                      UnsplittableCase{"PairOnlyAfterColumn150", std::string(160, 'x') + "  1 2 3\n"},
                      UnsplittableCase{"NoBackslash", At("readme.txt", 150, "1 2 3\n")},
                      UnsplittableCase{"NothingAfterBackslash", At("Client\\", 150, "1 2 3\n")},
                      UnsplittableCase{"LeadingPair", At("  Client\\a.txt", 150, "1 2 3\n")},
                      UnsplittableCase{"DeletionLine", "data\\script\\oldquest.txt\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
