// The folder parts of a local path and the mapping between its two spellings.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths/FolderOfPath.h"
#include "common/paths/Separators.h"

namespace {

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

TEST_P(FolderOfPathTest, PartBeforeLastSeparator)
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
                      FolderCase{"SingleByteCodePage", "data\\\x95\x5C.txt", NoLeadBytes, "data\\\x95"},
                      // Windows reads "/" as a separator too.
                      FolderCase{"ForwardSlash", "data/map/town.map", NoLeadBytes, "data/map"},
                      FolderCase{"MixedSeparators", "data\\map/town.map", NoLeadBytes, "data\\map"}),
    [](const auto& info) { return std::string(info.param.name); });

// The folders MakeFolders makes, one per separator, and the folder an archive's entry
// goes to: both walk the path as FolderOfPath does.
TEST(SeparatorPositionsTest, EverySeparatorOutsideADoubleByteCharacter)
{
    EXPECT_EQ(SeparatorPositions("data\\map\\town", NoLeadBytes), (std::vector<std::size_t>{4, 8}));
    EXPECT_EQ(SeparatorPositions("\x95\x5C\\a/b", Cp949Lead), (std::vector<std::size_t>{2, 4}));
    EXPECT_TRUE(SeparatorPositions("readme.txt", NoLeadBytes).empty());
    EXPECT_EQ(FolderPrefixOfPath("data\\x.dat.zip", NoLeadBytes), "data\\");
    EXPECT_EQ(FolderPrefixOfPath("x.dat.zip", NoLeadBytes), "");
    EXPECT_EQ(FolderPrefixOfPath("a/\x95\x5C.dat", Cp949Lead), "a/");
    EXPECT_EQ(FolderPrefixLength("a/\x95\x5C.dat", Cp949Lead), 2u);
}

TEST(WithSeparatorsTest, WritesEverySeparatorTheSameWay)
{
    EXPECT_EQ(WithSeparators("Client\\data\\a.dat", '/'), "Client/data/a.dat");
    EXPECT_EQ(WithSeparators("data/map\\a.dat", '\\'), "data\\map\\a.dat");
    EXPECT_EQ(WithSeparators("a.dat", '/'), "a.dat");
}

}  // namespace
