// Creating the folder chain that receives a fetched file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launcher/patch/compare/MakeFolders.h"
#include "tests/unit/launcher/patch/compare/GameFolderTest.h"

namespace {

class MakeFoldersTest : public GameFolderTest {
protected:
    static std::size_t EntriesBelow(const std::filesystem::path& folder)
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            ++count;
        return count;
    }
};

} // namespace

TEST_F(MakeFoldersTest, ExistingFolder)
{
    MakeFolder("data\\map");
    EXPECT_EQ(MakeFolders("data"), TRUE);
    EXPECT_EQ(MakeFolders("data\\map"), TRUE);
    EXPECT_EQ(EntriesBelow(Root()), 2u);
}

TEST_F(MakeFoldersTest, FileInTheWay)
{
    WriteFile("data", 5);
    EXPECT_EQ(MakeFolders("data"), FALSE);
    EXPECT_EQ(MakeFolders("data\\map"), FALSE);
    EXPECT_TRUE(IsFile("data"));
    EXPECT_EQ(EntriesBelow(Root()), 1u);
}

TEST_F(MakeFoldersTest, Chains)
{
    EXPECT_EQ(MakeFolders("a\\b\\c\\d\\e\\f\\g\\h"), TRUE);
    EXPECT_TRUE(IsFolder("a\\b\\c\\d\\e\\f\\g\\h"));
    // Made folders carry no attribute but being one.
    for (const char* made : {"a", "a\\b\\c", "a\\b\\c\\d\\e\\f\\g\\h"})
        EXPECT_EQ(::GetFileAttributesA(made), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)) << made;

    // Part of the chain is there already.
    MakeFolder("data\\map");
    EXPECT_EQ(MakeFolders("data\\map\\town\\inn"), TRUE);
    EXPECT_TRUE(IsFolder("data\\map\\town\\inn"));

    // Either slash, and a separator at the end.
    EXPECT_EQ(MakeFolders("p/q\\r/"), TRUE);
    EXPECT_TRUE(IsFolder("p\\q\\r"));
    EXPECT_EQ(MakeFolders("data\\map\\road\\"), TRUE);
    EXPECT_TRUE(IsFolder("data\\map\\road"));

    // A file in the way further up the chain.
    WriteFile("data\\map\\well", 3);
    EXPECT_EQ(MakeFolders("data\\map\\well\\inside\\deeper"), FALSE);
    EXPECT_TRUE(IsFile("data\\map\\well"));
}

// Folders are made inside the game folder only.
TEST_F(MakeFoldersTest, PathsThatLeaveTheGameFolder)
{
    const std::filesystem::path game = EnterBelow("game");
    const std::string unique = "kvl-compare-root-" + std::to_string(::GetCurrentProcessId());
    const std::string drive = game.root_name().string();  // "C:"
    const std::string cases[] = {
        "\\" + unique,                 // root of the current drive
        "\\" + unique + "\\inner",
        "..\\outside",
        "data\\..\\..\\outside",
        drive + "outside",             // the drive's current folder, which is the game folder
        drive + "\\" + unique,
    };
    for (const std::string& path : cases) {
        EXPECT_EQ(MakeFolders(path), FALSE) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(game.root_path() / unique));
    EXPECT_FALSE(std::filesystem::exists(Root() / "outside"));
    EXPECT_EQ(EntriesBelow(Root()), 1u);  // the game folder itself
}
