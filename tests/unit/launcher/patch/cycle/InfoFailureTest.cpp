// A version file or update list that cannot be had: each of a 404, a 500 and a body cut
// short, served by the fault server at "/missing/", "/broken/" and "/truncated/". The
// cycle tries three times in a row, then stops with nothing committed and asks the
// player for File Check.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

namespace {

const std::string kOldVersionFile = "the version file of the last cycle\r\n";
const std::string kNoInfo = "Cannot get the patch information. Press File Check to try again.";

std::vector<std::string> Times(int count, const std::vector<std::string>& texts)
{
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), texts.begin(), texts.end());
    return all;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InfoFailureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        WriteWhole("UpdateList.dat", ListHeader(15));
        WriteWhole("version.dat", kOldVersionFile);
        PointAt(m_cycle, "decide19");
    }

    // Nothing of this cycle became the applied state, and the player cannot start.
    void ExpectStoppedWithNothingCommitted()
    {
        EXPECT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_STOPPED);
        EXPECT_FALSE(m_cycle.IsReady());
        EXPECT_TRUE(m_cycle.AwaitsRetry());
        EXPECT_EQ(m_view.Status(), kNoInfo);
        EXPECT_FALSE(m_view.EverShowed("Start Game"));
        EXPECT_FALSE(m_view.commandsEnabled.has_value());
        EXPECT_TRUE(m_view.recheckOffered);
        EXPECT_EQ(ReadWhole("version.dat"), kOldVersionFile);
        EXPECT_EQ(ReadWhole("UpdateList.dat"), ListHeader(15));
        EXPECT_FALSE(Exists("temp.dat"));
    }

    std::string Fault(const std::string& file) const { return std::string("/").append(GetParam()).append("/").append(file); }

    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

// Step 0 fetched nothing; step 1 opens nothing three times, fetching again before the
// second and the third try. A version file left from an earlier run is never taken for
// this cycle's.
TEST_P(InfoFailureTest, VersionFile)
{
    WriteWhole("tempversion.dat", "left\r\nover\r\n15\r\n");
    CycleConfig config = NginxTree("decide19");
    config.urlVersion = FaultHost() + Fault("Version.dat");
    m_cycle.InitServerStrings(config);
    m_cycle.BeginCycle();
    const int before = FaultRequests(Fault("Version.dat"));
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{0, 1, -1}));
    const std::vector<std::string> first{"Cannot Open Version File!", "Cannot Open version File!"};
    EXPECT_EQ(m_view.messages, first + Times(2, {"Cannot Download Version File!", "Cannot Open version File!"}));
    EXPECT_EQ(FaultRequests(Fault("Version.dat")) - before, 3);
    ExpectStoppedWithNothingCommitted();
    EXPECT_FALSE(Exists("tempversion.dat"));
}

// On a re-check every try fetches the version file first.
TEST_P(InfoFailureTest, VersionFileOnRecheck)
{
    m_cycle.BeginCycle();
    RunSteps(m_cycle);
    ASSERT_TRUE(m_cycle.IsReady());
    WriteWhole("version.dat", kOldVersionFile);
    WriteWhole("UpdateList.dat", ListHeader(15));
    m_view = RecordingView();
    CycleConfig config = NginxTree("decide19");
    config.urlVersion = FaultHost() + Fault("Version.dat");
    m_cycle.InitServerStrings(config);
    m_cycle.BeginRecheck();
    const int before = FaultRequests(Fault("Version.dat"));
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{1, -1}));
    EXPECT_EQ(m_view.messages, Times(3, {"Cannot Download Version File!", "Cannot Open version File!"}));
    EXPECT_EQ(FaultRequests(Fault("Version.dat")) - before, 3);
    ExpectStoppedWithNothingCommitted();
}

// Steps 5 and 6 fetch the list again before every try; a list left from an earlier
// run is not scanned.
TEST_P(InfoFailureTest, UpdateList)
{
    WriteWhole("temp.dat", ListHeader(19));
    CycleConfig config = NginxTree("decide19");
    config.urlUpdateList = FaultHost() + Fault("UpdateList.dat");
    m_cycle.InitServerStrings(config);
    m_cycle.BeginCycle();
    const int before = FaultRequests(Fault("UpdateList.dat"));
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{0, 1, 2, 6, -1}));
    EXPECT_EQ(m_view.messages, Times(3, {"Cannot Open Notifymsg File!", "Cannot Open Update List File!"}));
    EXPECT_EQ(FaultRequests(Fault("UpdateList.dat")) - before, 3);
    EXPECT_TRUE(m_cycle.Files().empty());
    ExpectStoppedWithNothingCommitted();
}

INSTANTIATE_TEST_SUITE_P(Faults, InfoFailureTest, ::testing::Values("missing", "broken", "truncated"),
                         [](const auto& info) { return std::string(info.param); });

class StoppedCycleTest : public ::testing::Test {
protected:
    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

// A version file without a third line names no version: it does not hold what its format
// promises, so step 1 counts it as not opened, under the same bound.
TEST_F(StoppedCycleTest, VersionFileWithoutThirdLine)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    CycleConfig config = NginxTree("decide19");
    config.urlVersion = NginxTree("twolines").urlVersion;
    m_cycle.InitServerStrings(config);
    m_cycle.BeginCycle();
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(m_view.messages, Times(3, {"Cannot Open version File!"}));
    EXPECT_EQ(m_view.Status(), kNoInfo);
    EXPECT_FALSE(m_cycle.IsReady());
}

// The File Check the status line asks for: with the server back, the re-check runs to
// its end.
TEST_F(StoppedCycleTest, RecheckAfterStopSucceeds)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    CycleConfig config = NginxTree("decide19");
    config.urlVersion = FaultHost() + "/missing/Version.dat";
    m_cycle.InitServerStrings(config);
    m_cycle.BeginCycle();
    RunSteps(m_cycle);
    ASSERT_TRUE(m_cycle.AwaitsRetry());

    PointAt(m_cycle, "decide19");
    m_cycle.BeginRecheck();
    EXPECT_FALSE(m_cycle.AwaitsRetry());
    EXPECT_EQ(RunSteps(m_cycle), (std::vector<int>{1, 2, 5, 3, 4, -1}));
    EXPECT_TRUE(m_cycle.IsReady());
    EXPECT_EQ(m_view.Status(), "Download Complete!");
}

// Quitting during the first fetch: the downloader has released the patch data, and the
// cycle stops there without a message or a further fetch.
TEST_F(StoppedCycleTest, QuitDuringFetchStopsTheCycle)
{
    PointAt(m_cycle, "decide19");
    m_view.quitAtPump = 1;
    m_cycle.BeginCycle();
    const int before = NginxRequests("/decide19/KVLClientPatch/LIVE1/Patchinfo/KVL.dat");
    m_cycle.RunPatchStep(m_cycle.CurrentStep());
    EXPECT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_STOPPED);
    EXPECT_TRUE(m_view.messages.empty());
    EXPECT_EQ(NginxRequests("/decide19/KVLClientPatch/LIVE1/Patchinfo/KVL.dat") - before, 0);
    EXPECT_FALSE(m_cycle.IsReady());
}

// Quitting during the download-and-apply pass: the cycle's host gives up the patch data
// as soon as the pump says so, and nothing fetched in this cycle becomes the applied state.
TEST_F(StoppedCycleTest, QuitDuringTheApplyPassReleasesThePatchData)
{
    WriteWhole("UpdateList.dat", ListHeader(15));
    PointAt(m_cycle, "decide19");
    m_cycle.BeginCycle();
    RunSteps(m_cycle, PatchCycle::STEP_FINISH);
    ASSERT_FALSE(m_cycle.Files().empty());
    ASSERT_TRUE(Exists("temp.dat"));

    m_view.quitAtPump = 2;
    RunSteps(m_cycle);
    EXPECT_TRUE(m_cycle.Files().empty());
    EXPECT_FALSE(Exists("temp.dat"));
    EXPECT_FALSE(Exists("tempversion.dat"));
    EXPECT_EQ(ReadWhole("UpdateList.dat"), ListHeader(15));
    EXPECT_TRUE(m_view.messages.empty());
}

}  // namespace
