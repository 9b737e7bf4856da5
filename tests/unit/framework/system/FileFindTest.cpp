// CFileFind as the file comparison uses it: find the local file, load it with
// FindNextFile, read its size and last-write time.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/system/CFile.h"
#include "framework/system/CFileFind.h"
#include "tests/support/ScratchFolder.h"

namespace {

using FileFindTest = ScratchFolderTest;

void SetLastWrite(const std::string& path, std::int64_t seconds)
{
    CFileStatus status;
    status.m_mtime = CTime(seconds);
    CFile::SetStatus(path, status);
}

// `path` padded with ".\" components in front of its last component up to `length`
// characters: a different spelling of the same file.
std::string Spelled(const std::string& path, std::size_t length)
{
    const std::size_t slash = path.find_last_of('\\');
    std::string padded = path.substr(0, slash + 1);
    while (padded.size() + (path.size() - slash - 1) + 2 <= length)
        padded += ".\\";
    if (padded.size() + (path.size() - slash - 1) < length)
        padded += "\\";  // a doubled separator is one more character of the same path
    return padded + path.substr(slash + 1);
}

TEST_F(FileFindTest, FindsAFileWithItsSizeAndTime)
{
    const std::string path = Write("quest.txt", std::string(900, 'q'));
    SetLastWrite(path, 2200000000);  // after 2038

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(path));
    EXPECT_FALSE(finder.FindNextFile()) << "one match, nothing follows";
    EXPECT_EQ(finder.GetFileName(), "quest.txt");
    EXPECT_EQ(finder.GetLength(), 900u);
    EXPECT_FALSE(finder.IsDirectory());
    CTime written;
    ASSERT_TRUE(finder.GetLastWriteTime(written));
    EXPECT_EQ(written.GetTime(), 2200000000);
}

TEST_F(FileFindTest, MissingFileIsNotFound)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(Path("missing.txt")));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetLength(), 0u);
    EXPECT_TRUE(finder.GetFileName().empty());
    CTime written;
    EXPECT_FALSE(finder.GetLastWriteTime(written));
    EXPECT_FALSE(finder.FindFile(""));
}

TEST_F(FileFindTest, APathOfMoreThan259CharactersIsNeverFound)
{
    const std::string path = Write("deep.txt", "x");
    ASSERT_LT(path.size(), 200u);
    struct Case {
        std::size_t length;
        bool found;
    };
    for (const Case& c : {Case{CFileFind::MaxPathLength - 1, true}, Case{CFileFind::MaxPathLength, true},
                          Case{CFileFind::MaxPathLength + 1, false}, Case{400, false}}) {
        const std::string spelled = Spelled(path, c.length);
        ASSERT_EQ(spelled.size(), c.length) << spelled;
        CFileFind finder;
        EXPECT_EQ(finder.FindFile(spelled), c.found) << spelled;
        if (c.found) {
            finder.FindNextFile();
            EXPECT_EQ(finder.GetFileName(), "deep.txt");
        }
    }
}

TEST_F(FileFindTest, FindNextFileTellsWhetherMoreMatchesFollow)
{
    Write("a.dat", "1");
    Write("b.dat", "22");
    Write("c.txt", "333");
    std::filesystem::create_directory(Root() / "sub.dat");

    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("*.dat")));
    std::set<std::string> files, folders;
    bool more = true;
    int loads = 0;
    while (more) {
        more = finder.FindNextFile();
        ++loads;
        (finder.IsDirectory() ? folders : files).insert(finder.GetFileName());
    }
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(files, (std::set<std::string>{"a.dat", "b.dat"}));
    EXPECT_EQ(folders, (std::set<std::string>{"sub.dat"}));
    EXPECT_EQ(finder.GetFileName().empty(), false) << "the last match stays loaded";

    finder.Close();
    EXPECT_TRUE(finder.GetFileName().empty());
    EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, ASecondSearchReplacesTheFirst)
{
    Write("a.dat", "1");
    Write("b.txt", "22");
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(Path("a.dat")));
    ASSERT_TRUE(finder.FindFile(Path("b.txt")));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFileName(), "b.txt");
    EXPECT_EQ(finder.GetLength(), 2u);
}

} // namespace
