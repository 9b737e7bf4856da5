// Section lines of the update list and the order in which their markers are recognised.
#include "common/patchinfo/SectionMarker.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct MarkerCase {
    const char* name;
    const char* line;
    SectionMarker::Kind kind;
    std::int32_t version;
};

class MarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerTest, Reads)
{
    const MarkerCase& c = GetParam();
    // Checked first because ReadSectionMarker is meant for lines that begin with a bracket.
    ASSERT_TRUE(IsSectionLine(c.line));
    const SectionMarker marker = ReadSectionMarker(c.line);
    EXPECT_EQ(marker.kind, c.kind);
    // The number is compared for version lines alone; the 0 in the NewFiles and AllFiles rows is
    // never looked at.
    if (c.kind == SectionMarker::Version) {
        EXPECT_EQ(marker.version, c.version);
    }
}

constexpr auto V = SectionMarker::Version;

// Recognition goes by rank, not by position: ALLFILES wins over an earlier NEWFILES, and either
// wins over a number. Whatever is left counts as a version, so a bracket without digits, such as
// [DELETEFILES] or [allfiles], reads as version 0 and not as an error. A number too large for 32
// bits is held at the maximum, so [99999999999] gives 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Lines, MarkerTest,
    ::testing::Values(MarkerCase{"Version", "[15]\n", V, 15}, MarkerCase{"VersionWithoutLineFeed", "[7]", V, 7},
                      MarkerCase{"BlanksBeforeNumber", "[  16]\n", V, 16}, MarkerCase{"Negative", "[-3]\n", V, -3},
                      MarkerCase{"NumberEndsAtNonDigit", "[12abc]\n", V, 12},
                      MarkerCase{"BeyondRange", "[99999999999]\n", V, std::numeric_limits<std::int32_t>::max()},
                      MarkerCase{"DeleteFilesIsVersionZero", "[DELETEFILES]\n", V, 0},
                      MarkerCase{"NoNumber", "[]\n", V, 0}, MarkerCase{"LowerCaseIsNoMarker", "[allfiles]\n", V, 0},
                      MarkerCase{"NewFiles", "[NEWFILES]\n", SectionMarker::NewFiles, 0},
                      MarkerCase{"AllFiles", "[ALLFILES]\n", SectionMarker::AllFiles, 0},
                      MarkerCase{"MarkerLaterInLine", "[ list ] [NEWFILES]\n", SectionMarker::NewFiles, 0},
                      MarkerCase{"AllFilesBeforeNewFiles", "[NEWFILES][ALLFILES]\n", SectionMarker::AllFiles, 0},
                      MarkerCase{"MarkerBeatsNumber", "[3] [NEWFILES]\n", SectionMarker::NewFiles, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bracket must be the very first character: one blank before "[15]" is enough to make it an
// ordinary line.
TEST(SectionLineTest, OnlyABracketFirstBeginsASection)
{
    EXPECT_FALSE(IsSectionLine(""));
    EXPECT_FALSE(IsSectionLine(" [15]\n"));
    EXPECT_FALSE(IsSectionLine("Client\\[ALLFILES]\n"));
}

// This search does not need a section line: the first text starts with dashes and still matches,
// but the marker must be complete, closing letters included.
TEST(SectionLineTest, AllFilesMarkerIsFoundAnywhere)
{
    EXPECT_TRUE(HasAllFilesMarker("-- [ALLFILES] --\n"));
    EXPECT_FALSE(HasAllFilesMarker("[ALLFILE]\n"));
}

}  // namespace
