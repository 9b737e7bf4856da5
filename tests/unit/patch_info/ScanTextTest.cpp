// Texts derived from local paths during the scan: the status line and the folder that
// MakeFolders receives.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "launcher/patch/info/FolderOfPath.h"
#include "launcher/patch/info/ScanStatusText.h"

namespace {

TEST(ScanStatusTextTest, ShowsAtMostTheLast30Characters)
{
    const std::string thirty = "data\\script\\abcdefghijklmn.txt";
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(ScanStatusText(thirty), "Check Files.. " + thirty);
    EXPECT_EQ(ScanStatusText("X" + thirty), "Check Files.. " + thirty);
    EXPECT_EQ(ScanStatusText("a.txt"), "Check Files.. a.txt");
}

bool NoLeadBytes(unsigned char) { return false; }
// Code page 949: lead bytes 0x81 to 0xFE; trail bytes include 0x5C, the backslash.
bool Cp949Lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

struct FolderCase {
    const char* name;
    std::string path;
    LeadByteTest isLead;
    std::optional<std::string> folder;
};

class FolderOfPathTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfPathTest, PartBeforeLastBackslash)
{
    EXPECT_EQ(FolderOfPath(GetParam().path, GetParam().isLead), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderOfPathTest,
    ::testing::Values(FolderCase{"Nested", "data\\map\\town.map", NoLeadBytes, "data\\map"},
                      FolderCase{"NoFolder", "readme.txt", NoLeadBytes, std::nullopt},
                      FolderCase{"TrailingBackslash", "data\\", NoLeadBytes, "data"},
                      // "\x95\x5C" is one Korean character whose second byte looks like "\".
                      FolderCase{"TrailByteIsNoBackslash", "data\\\x95\x5C.txt", Cp949Lead, "data"},
                      FolderCase{"TrailByteOnlyCharacter", "\x95\x5C", Cp949Lead, std::nullopt},
                      FolderCase{"FolderNamedByDoubleByte", "\x95\x5C\\a.txt", Cp949Lead, "\x95\x5C"},
                      FolderCase{"SingleByteCodePage", "data\\\x95\x5C.txt", NoLeadBytes, "data\\\x95"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
