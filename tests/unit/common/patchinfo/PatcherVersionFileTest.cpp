/*
 * Pins down how a version number is read from text made of three items parted by white space: two
 * words that are skipped, then a float. The result code and the output variable are separate
 * signals. A 0 comes back for a missing file or a word too long for its buffer, while text without
 * a usable number still gives 1 and leaves the variable alone. A caller that must notice a missing
 * number therefore has to preset the variable, as these tests do with a sentinel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/patchinfo/PatcherVersionFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

// What any test starts `version` with, so that "left unchanged" can be seen.
constexpr float kUntouched = -7.25f;

struct ParseCase {
    const char* name;
    std::string text;
    int result;
    float version;
};

class VersionTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionTextTest, ReadsTheThirdItem)
{
    const ParseCase& c = GetParam();
    float version = kUntouched;
    // The return value alone does not prove that a number was read, so each row checks the code
    // and the variable together.
    EXPECT_EQ(ParseVersionText(c.text, version), c.result);
    EXPECT_EQ(version, c.version);
}

// The value is 10 to the power 1100, beyond double (about 1.8e308) as well as float, so parsing
// through a wider type would not bring it into range.
const std::string kLongNumber = "1" + std::string(1100, '0');

INSTANTIATE_TEST_SUITE_P(
    Items, VersionTextTest,
    ::testing::Values(
        ParseCase{"Plain", "Patcher version 1.0", 1, 1.0f},
        ParseCase{"CrLfAndTabsBetweenItems", "\r\n Patcher\r\n\tversion\r\n\r\n2.25\r\n", 1, 2.25f},
        ParseCase{"LauncherVersionLineShape", "version = 3.500000\n", 1, 3.5f},
        ParseCase{"WhateverFollowsIsIgnored", "a b 4.5 5.5 junk", 1, 4.5f},
        ParseCase{"NumberEndsWhereItStopsParsing", "a b 1.5abc", 1, 1.5f},
        ParseCase{"SignAndExponent", "a b -2e1", 1, -20.0f},
        ParseCase{"LeadingPlus", "a b +0.5", 1, 0.5f},
        ParseCase{"RoundedToFloat", "a b 0.1", 1, 0.1f},
        ParseCase{"WordsOfElevenFit", "ABCDEFGHIJK 12345678901 6", 1, 6.0f},
        // The 12-byte buffers: one character more is an unreadable file.
        ParseCase{"FirstWordOfTwelve", "ABCDEFGHIJKL version 6", 0, kUntouched},
        ParseCase{"SecondWordOfTwelve", "Patcher 123456789012 6", 0, kUntouched},
        ParseCase{"ThirdItemNoNumber", "Patcher version abc", 1, kUntouched},
        ParseCase{"LoneSign", "Patcher version -", 1, kUntouched},
        ParseCase{"NumberMissing", "Patcher version \r\n", 1, kUntouched},
        ParseCase{"OneWordOnly", "Patcher", 1, kUntouched},
        ParseCase{"Empty", "", 1, kUntouched},
        ParseCase{"OnlyWhiteSpace", " \r\n\t\v\f", 1, kUntouched},
        ParseCase{"RunOfDigitsBeyondAnyFloat", "a b " + kLongNumber, 1, kUntouched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionText, SameFloatForOneVersionWrittenTwoWays)
{
    float shorter = 0.0f;
    float longer = 0.0f;
    ASSERT_EQ(ParseVersionText("Patcher version 1.5", shorter), 1);
    ASSERT_EQ(ParseVersionText("Patcher version 1.50", longer), 1);
    EXPECT_EQ(shorter, longer);
}

TEST(VersionText, NotANumberDiffersFromEveryVersion)
{
    float version = 0.0f;
    ASSERT_EQ(ParseVersionText("Patcher version nan", version), 1);
    EXPECT_TRUE(std::isnan(version));
    // NaN compares unequal even to itself, so a check for "same version" written with == fails for
    // such a file, whatever it is compared with.
    EXPECT_NE(version, version);
}

TEST(VersionText, StopsReadingAfterTheNumber)
{
    const std::string text = "Patcher version 2.0 and then a great deal more";
    std::size_t taken = 0;
    float version = 0.0f;
    // The source hands out one character per call and returns false at the end of the text;
    // `taken` counts how far the parser went.
    ParseVersionItems(
        [&](char& c) {
            if (taken == text.size())
                return false;
            c = text[taken++];
            return true;
        },
        version);
    EXPECT_EQ(version, 2.0f);
    // That is 20 characters: the blank after "2.0" has to be taken to learn that the number has
    // ended, and nothing behind it is.
    EXPECT_EQ(taken, std::string("Patcher version 2.0 ").size());
}

using VersionFileTest = ScratchFolderTest;

TEST_F(VersionFileTest, ReadsTheNumberOfAFile)
{
    const std::string path = Write("Patcher.dat", "Patcher version 1.25\r\n");
    float version = kUntouched;
    EXPECT_EQ(ReadVersionFile(path, version), 1);
    EXPECT_EQ(version, 1.25f);
}

TEST_F(VersionFileTest, MissingFileLeavesTheVersion)
{
    float version = kUntouched;
    EXPECT_EQ(ReadVersionFile(Path("Patcher.dat"), version), 0);
    EXPECT_EQ(version, kUntouched);
}

} // namespace
