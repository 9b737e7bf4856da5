// Step 3 against published update lists: a list of three versions line by line, the
// status line, and lines the scan must pass over.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

namespace {

class ScanTest : public ::testing::Test {
protected:
    // Runs the cycle from step 0 until step 4 is due, with the installed version
    // `installed`, against `tree`.
    void ScanUpToFinish(int installed, const std::string& tree)
    {
        WriteWhole("UpdateList.dat", ListHeader(installed));
        PointAt(m_cycle, tree);
        m_cycle.BeginCycle();
        RunSteps(m_cycle, PatchCycle::STEP_FINISH);
        ASSERT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_FINISH);
    }

    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

struct Listed {
    std::string url;
    std::string localPath;
    std::uint32_t fileSize;
    std::uint32_t downloadSize;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& e)
{
    return out << e.localPath << " <- " << e.url << " (" << e.fileSize << ", " << e.downloadSize << ")";
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<Listed> Entries(const PatchCycle& cycle)
{
    std::vector<Listed> entries;
    for (const auto& entry : cycle.Files())
        entries.push_back({entry->m_strUrl, entry->m_strLocalPath, entry->m_nFileSize, entry->m_nDownloadSize});
    return entries;
}

// Installed 15, published 17: lines 10, 11 and 13 are taken, line 15 replaces line 10's
// entry, line 17 (under [DELETEFILES]) is not taken, and the scan ends at line 18.
TEST_F(ScanTest, ThreeVersionsAndNewFiles)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "threeversions");
    m_cycle.BeginCycle();
    RunSteps(m_cycle, PatchCycle::STEP_SCAN_LIST);
    ASSERT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_SCAN_LIST);
    EXPECT_FALSE(m_cycle.Scan().FullComparison());

    // The byte total after each line: 300 (line 10), 810 (11), 1430 (13), then line 15
    // takes 300 off and brings 310.
    std::vector<std::uint32_t> totals;
    while (m_cycle.CurrentStep() == PatchCycle::STEP_SCAN_LIST) {
        m_cycle.RunPatchStep(m_cycle.CurrentStep());
        if (totals.empty() || totals.back() != m_cycle.TotalBytes())
            totals.push_back(m_cycle.TotalBytes());
    }
    EXPECT_EQ(totals, (std::vector<std::uint32_t>{0, 300, 810, 1430, 1440}));
    EXPECT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_FINISH);

    const std::string base = NginxHost() + "/threeversions/KVLClientPatch/LIVE1/";
    EXPECT_EQ(Entries(m_cycle),
              (std::vector<Listed>{
                  {base + "Client/Interface/img/main/title.bmp", "Interface\\img\\main\\title.bmp", 960, 510},
                  {base + "Client/data/map/forest.map", "data\\map\\forest.map", 800, 620},
                  {base + "Client/data/script/quest.txt", "data\\script\\quest.txt", 940, 310}}));
    EXPECT_EQ(m_cycle.FileCount(), 3u);
    EXPECT_EQ(m_cycle.TotalBytes(), 1440u);
    const std::vector<std::string> listed = ListedPaths(m_cycle);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "data\\script\\oldquest.txt"), listed.end());
    // The folders that will receive the files are there before the download.
    EXPECT_TRUE(IsFolder("Interface\\img\\main"));
    EXPECT_TRUE(IsFolder("data\\map"));
    EXPECT_TRUE(IsFolder("data\\script"));
    EXPECT_TRUE(m_view.messages.empty());
}

TEST_F(ScanTest, StatusLineShowsTheLast30CharactersOfThePath)
{
    ScanUpToFinish(15, "status");
    const std::string thirty = std::string(26, 's') + ".txt";
    const std::string thirtyOne = std::string(27, 't') + ".txt";
    EXPECT_EQ(ListedPaths(m_cycle), (std::vector<std::string>{thirty, thirtyOne}));
    EXPECT_TRUE(m_view.EverShowed("Check Files.. " + thirty));
    EXPECT_TRUE(m_view.EverShowed("Check Files.. " + thirtyOne.substr(1)));
}

// Paths that leave the game folder and lines that cannot be split add nothing, show
// nothing and make no folder; the one good line of the same section is taken.
TEST_F(ScanTest, HostileAndUnsplittableLinesAddNothing)
{
    ScanUpToFinish(15, "hostile");
    EXPECT_EQ(ListedPaths(m_cycle), (std::vector<std::string>{"data\\ok.txt"}));
    ExpectCountersMatchList(m_cycle);
    const std::vector<std::string> checks(m_view.statusTexts.begin() + 1, m_view.statusTexts.end());
    EXPECT_EQ(checks, (std::vector<std::string>{"Check Files.. data\\ok.txt"}));
    EXPECT_FALSE(Exists("..\\evil.txt"));
    EXPECT_TRUE(m_view.messages.empty());
}

// A file stands where the entry's folder should be: the player is told, and the entry
// stays listed for the download pass.
TEST_F(ScanTest, FolderThatCannotBeMadeIsReported)
{
    WriteWhole("block", "a file, not a folder");
    ScanUpToFinish(15, "blocked");
    EXPECT_EQ(m_view.messages, (std::vector<std::string>{"Cannot Create Folder [block]!"}));
    EXPECT_EQ(ListedPaths(m_cycle), (std::vector<std::string>{"block\\x.txt"}));
    EXPECT_EQ(m_cycle.TotalBytes(), 7u);
}

// The window closes in the middle of a scan: the list being read is deleted all the same.
TEST_F(ScanTest, ReleaseDuringTheScanDeletesTheList)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "decide19");
    m_cycle.BeginCycle();
    RunSteps(m_cycle, PatchCycle::STEP_SCAN_LIST);
    m_cycle.RunPatchStep(m_cycle.CurrentStep());
    ASSERT_TRUE(Exists("temp.dat"));
    m_cycle.ReleasePatchData();
    EXPECT_FALSE(Exists("temp.dat"));
    EXPECT_TRUE(m_cycle.Files().empty());
}

}  // namespace
