// The full comparison's sweep of "<file>.zip" left beside listed files by launchers
// before the work journal: only such a leftover goes, whatever its spelling, and nothing
// the list names itself, nothing unlisted and no folder.
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "launcher/patch/cycle/OldArchiveSweep.h"
#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

namespace {

struct Case {
    const char* what;
    const char* path;  // in the game folder before the sweep
    bool folder;
    bool remains;
};

TEST(OldArchiveSweepTest, DeletesOnlyTheArchivesOfListedFilesThatTheListDoesNotName)
{
    GameFolder game;
    ::CreateDirectoryA("Sub", nullptr);
    ::CreateDirectoryA("deep", nullptr);
    ::CreateDirectoryA("deep\\er", nullptr);
    const std::vector<Case> cases{
        {"the archive beside a listed file", "a.txt.zip", false, false},
        {"another spelling of the folder, the name and the ending", "Sub\\B.TXT.ZIP", false, false},
        {"an archive two folders down", "deep\\er\\c.dat.zip", false, false},
        {"a game file ending in .zip that the list names", "d.zip", false, true},
        {"the archive of a file the list does not name", "e.txt.zip", false, true},
        {"a folder in the archive's place", "f.txt.zip", true, true},
        {"a longer ending that a short name may match", "g.txt.zipped", false, true},
        {"a listed file itself", "a.txt", false, true},
        {"the archive of a file listed when the list came back to its folder", "i.txt.zip", false, false},
    };
    for (const Case& c : cases) {
        if (c.folder)
            ::CreateDirectoryA(c.path, nullptr);
        else
            WriteWhole(c.path, "x");
    }

    OldArchiveSweep sweep;
    for (const char* listed : {"a.txt", "sub/b.txt", "deep\\er\\c.dat", "deep\\er\\other.dat", "d", "d.zip",
                               "f.txt", "g.txt", "missing\\h.txt", "a.txt", "i.txt"})
        sweep.Consider(listed);
    sweep.Finish();

    for (const Case& c : cases)
        EXPECT_EQ(Exists(c.path), c.remains) << c.what << ": " << c.path;
}

TEST(OldArchiveSweepTest, ForgetsTheListOfAnEarlierCycle)
{
    GameFolder game;
    WriteWhole("a.txt.zip", "x");
    OldArchiveSweep sweep;
    sweep.Consider("a.txt");
    sweep.Reset();
    sweep.Finish();
    EXPECT_TRUE(Exists("a.txt.zip"));
}

} // namespace
