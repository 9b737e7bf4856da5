// Step 2's choice between nothing to do, the version-by-version scan and the full
// comparison, run through a whole cycle against nginx. Every tree "decide<P>" publishes
// version P with one file per version section, "data\new.dat" under [NEWFILES] and
// "data\old1.dat", listed in section [1] only (see cycle_servers.py).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "launcher/patch/progress/DownloadProgress.h"
#include "common/patchinfo/InstalledVersion.h"
#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

namespace {

using Paths = std::vector<std::string>;

Paths Versions(int first, int last)
{
    Paths paths;
    for (int v = first; v <= last; ++v)
        paths.push_back("data\\v" + std::to_string(v) + ".dat");
    return paths;
}

Paths operator+(Paths a, const Paths& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Paths kBase{"data\\base.dat"};
const Paths kNew{"data\\new.dat"};

std::string PublishedVersionFile(int version)
{
    return "KVL patch version\r\nlive\r\n" + std::to_string(version) + "\r\n";
}

struct DecideCase {
    const char* name;
    std::optional<int> installed;  // nullopt: first installation, no local UpdateList.dat
    int published;
    std::vector<int> steps;
    Paths listed;  // m_vecFiles when step 4 begins
};

void PrintTo(const DecideCase& c, std::ostream* out) { *out << c.name; }

class DecideTest : public ::testing::TestWithParam<DecideCase> {
protected:
    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

TEST_P(DecideTest, StepsAndState)
{
    const DecideCase& c = GetParam();
    if (c.installed)
        WriteWhole("UpdateList.dat", ListHeader(*c.installed));
    const std::string tree = "decide" + std::to_string(c.published);
    PointAt(m_cycle, tree);
    const std::string listTarget = "/" + tree + "/KVLClientPatch/LIVE1/Patchinfo/UpdateList.dat";
    const int listRequests = NginxRequests(listTarget);

    m_cycle.BeginCycle();
    std::vector<int> steps = RunSteps(m_cycle, PatchCycle::STEP_FINISH);
    EXPECT_EQ(m_cycle.LocalVersion(), c.installed.value_or(0));
    EXPECT_EQ(ListedPaths(m_cycle), c.listed);
    ExpectCountersMatchList(m_cycle);
    const bool fetchesFiles = !c.listed.empty();
    EXPECT_EQ(m_cycle.TotalBytes() > 0, fetchesFiles);

    const std::vector<int> finish = RunSteps(m_cycle);
    steps.insert(steps.end(), finish.begin() + 1, finish.end());
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(m_view.messages.empty()) << m_view.messages.front();

    // The cycle ended well: ready, its flags cleared, the fetched files applied.
    EXPECT_EQ(m_view.Status(), fetchesFiles ? "Download Complete!" : "Start Game");
    EXPECT_TRUE(m_cycle.IsReady());
    EXPECT_EQ(m_view.commandsEnabled, true);
    EXPECT_EQ(m_view.percentText, "100%");
    EXPECT_FALSE(m_view.percentShown);
    EXPECT_EQ(m_view.totalBar, 100);
    EXPECT_FALSE(m_cycle.Scan().FullComparison());
    EXPECT_FALSE(m_cycle.Scan().InAllFilesSection());
    EXPECT_EQ(ReadWhole("version.dat"), PublishedVersionFile(c.published));
    const bool scanned = c.published >= c.installed.value_or(0);
    EXPECT_EQ(NginxRequests(listTarget) - listRequests, scanned ? 1 : 0);
    EXPECT_EQ(ReadInstalledVersion("UpdateList.dat"), scanned ? c.published : c.installed.value_or(0));
    EXPECT_FALSE(Exists("tempversion.dat"));
    EXPECT_FALSE(Exists("temp.dat"));
}

constexpr int S = PatchCycle::STEP_STOPPED;

INSTANTIATE_TEST_SUITE_P(
    Versions, DecideTest,
    ::testing::Values(
        DecideCase{"Installed15Published14", 15, 14, {0, 1, 2, 4, S}, {}},
        // No version section is above 15, but [NEWFILES] is always taken.
        DecideCase{"Installed15Published15", 15, 15, {0, 1, 2, 6, 3, 4, S}, kNew},
        DecideCase{"Installed15Published19", 15, 19, {0, 1, 2, 6, 3, 4, S}, Versions(16, 19) + kNew},
        // The full comparison takes [ALLFILES] only: old1.dat of section [1] is not there.
        DecideCase{"Installed15Published20", 15, 20, {0, 1, 2, 5, 3, 4, S}, kBase + Versions(1, 20) + kNew},
        DecideCase{"FirstInstallPublished4", std::nullopt, 4, {0, 1, 2, 6, 3, 4, S},
                   Versions(1, 1) + Paths{"data\\old1.dat"} + Versions(2, 4) + kNew},
        DecideCase{"FirstInstallPublished5", std::nullopt, 5, {0, 1, 2, 5, 3, 4, S}, kBase + Versions(1, 5) + kNew}),
    [](const auto& info) { return std::string(info.param.name); });

class FinishTest : public ::testing::Test {
protected:
    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

// Entries were listed, but their archives all have size 0: there is nothing to fetch.
TEST_F(FinishTest, ListedFilesOfSizeZeroAreNotFetched)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "zerosize");
    m_cycle.BeginCycle();
    RunSteps(m_cycle, PatchCycle::STEP_FINISH);
    EXPECT_EQ(ListedPaths(m_cycle), (Paths{"data\\a.txt", "data\\b.txt"}));
    RunSteps(m_cycle);
    EXPECT_EQ(m_view.Status(), "Start Game");
    EXPECT_TRUE(m_cycle.IsReady());
    EXPECT_EQ(ReadInstalledVersion("UpdateList.dat"), 16);
}

// The largest installed version: L + 5 does not wrap, so publishing the same version
// still means the version-by-version scan, and a re-check still the full comparison.
TEST_F(FinishTest, LargestInstalledVersion)
{
    WriteWhole("UpdateList.dat", ListHeader(2147483647));
    PointAt(m_cycle, "maxversion");
    m_cycle.BeginCycle();
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{0, 1, 2, 6, 3, 4, S}));
    EXPECT_EQ(m_cycle.LocalVersion(), 2147483647);
    m_cycle.BeginRecheck();
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{1, 2, 5, 3, 4, S}));
    EXPECT_TRUE(m_view.messages.empty());
}

class RecheckTest : public ::testing::Test {
protected:
    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

// A re-check fetches the version file again and compares every published file, whatever
// the versions; the entries of the cycle before are gone from the list.
TEST_F(RecheckTest, FetchesVersionAgainAndComparesEverything)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "decide19");
    m_cycle.BeginCycle();
    RunSteps(m_cycle);
    ASSERT_EQ(ListedPaths(m_cycle), Versions(16, 19) + kNew);
    ASSERT_TRUE(m_cycle.IsReady());
    // The player lost the game's files: the re-check has to fetch every one of them.
    std::filesystem::remove_all("data");

    const std::string versionTarget = "/decide19/KVLClientPatch/LIVE1/Patchinfo/Version.dat";
    const int versionRequests = NginxRequests(versionTarget);
    g_nLastPercent = 57;
    m_cycle.BeginRecheck();
    EXPECT_FALSE(m_cycle.IsReady());
    EXPECT_EQ(g_nLastPercent, 0);
    EXPECT_TRUE(m_cycle.Files().empty());
    EXPECT_EQ(m_cycle.FileCount(), 0u);
    EXPECT_EQ(m_cycle.TotalBytes(), 0u);

    const std::vector<int> steps = RunSteps(m_cycle, PatchCycle::STEP_FINISH);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 5, 3, 4}));
    EXPECT_EQ(NginxRequests(versionTarget) - versionRequests, 1);
    // The installed version is the one step 0 read at start-up.
    EXPECT_EQ(m_cycle.LocalVersion(), 15);
    EXPECT_EQ(ListedPaths(m_cycle), kBase + Versions(1, 19) + kNew);
    ExpectCountersMatchList(m_cycle);

    RunSteps(m_cycle);
    EXPECT_FALSE(m_cycle.Rechecking());
    EXPECT_TRUE(m_cycle.IsReady());
    EXPECT_TRUE(m_view.messages.empty());
}

// A re-check runs the full comparison even when the published version is below the
// installed one, where the first cycle fetched nothing.
TEST_F(RecheckTest, ComparesEverythingWhenPublishedIsOlder)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "decide14");
    m_cycle.BeginCycle();
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{0, 1, 2, 4, S}));
    EXPECT_EQ(m_view.Status(), "Start Game");

    m_cycle.BeginRecheck();
    EXPECT_EQ(RunSteps(m_cycle, PatchCycle::STEP_FINISH), (std::vector<int>{1, 2, 5, 3, 4}));
    EXPECT_EQ(ListedPaths(m_cycle), kBase + Versions(1, 14) + kNew);
}

}  // namespace
