// Step 0's refresh of KVL.exe against nginx: the candidates lie at "self/<kind>/KVL.exe"
// (signed by the build, unsigned, signed with the foreign certificate), the published
// versions at "self/dat150/KVL.dat" ("1.50") and "self/dat20/KVL.dat" ("2.0").
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "framework/WinHandles.h"
#include "tests/unit/patch_cycle/CycleTestSupport.h"

namespace {

const std::string kOldExe = "the KVL.exe the player has";

struct SelfCase {
    const char* name;
    std::optional<std::string> installedDat;  // local KVL.dat; nullopt: none
    const char* publishedDat;                 // folder below self/, or a missing one
    const char* candidate;                    // folder below self/ that holds KVL.exe
    bool holdKvlExe;                          // another program has KVL.exe open
    bool exeFetched;
    bool replaced;
    std::vector<std::string> boxes;
};

void PrintTo(const SelfCase& c, std::ostream* out) { *out << c.name; }

class SelfUpdateTest : public ::testing::TestWithParam<SelfCase> {
protected:
    GameFolder m_game;
    RecordingView m_view;
    PatchCycle m_cycle{m_view};
};

TEST_P(SelfUpdateTest, Step0)
{
    const SelfCase& c = GetParam();
    WriteWhole("KVL.exe", kOldExe);
    // Installed read-only, as games often are: it must be replaced all the same.
    ::SetFileAttributesA("KVL.exe", FILE_ATTRIBUTE_READONLY);
    if (c.installedDat)
        WriteWhole("KVL.dat", *c.installedDat);
    else
        ::DeleteFileA("KVL.dat");
    const std::string before = ReadWhole("KVL.dat").value_or("<none>");

    CycleConfig config = NginxTree("decide15");
    const std::string self = config.server.host + "self/";
    config.urlKvlDat = self + c.publishedDat + "/KVL.dat";
    config.urlKvlExe = self + c.candidate + "/KVL.exe";
    m_cycle.InitServerStrings(config);
    const std::string exeTarget = std::string("/self/") + c.candidate + "/KVL.exe";
    const int exeRequests = NginxRequests(exeTarget);

    {
        ScopedHandle held;
        if (c.holdKvlExe) {
            held.Reset(::CreateFileA("KVL.exe", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        m_cycle.BeginCycle();
        m_cycle.RunPatchStep(m_cycle.CurrentStep());
    }
    EXPECT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_OPEN_VERSION);
    EXPECT_EQ(m_view.messages, c.boxes);
    EXPECT_EQ(NginxRequests(exeTarget) - exeRequests, c.exeFetched ? 1 : 0);
    EXPECT_FALSE(Exists("TempKVL.exe"));

    const std::string published = ReadWhole(ServedFile(std::string("self\\") + c.publishedDat + "\\KVL.dat")).value_or("<none>");
    if (c.replaced) {
        EXPECT_EQ(ReadWhole("KVL.exe"), ReadWhole(ServedFile(std::string("self\\") + c.candidate + "\\KVL.exe")));
        EXPECT_EQ(ReadWhole("KVL.dat").value_or("<none>"), published);
        EXPECT_FALSE(Exists("tempKVL.dat"));
    } else {
        EXPECT_EQ(ReadWhole("KVL.exe"), kOldExe);
        EXPECT_EQ(ReadWhole("KVL.dat").value_or("<none>"), before);
        // Kept, so that the next launch compares again.
        EXPECT_EQ(ReadWhole("tempKVL.dat").value_or("<none>"), published);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, SelfUpdateTest,
    ::testing::Values(
        SelfCase{"SameNumberOtherText", "version = 1.5\r\n", "dat150", "signed", false, false, false, {}},
        SelfCase{"SignedIsInstalled", "version = 1.5\r\n", "dat20", "signed", false, true, true, {}},
        SelfCase{"FirstInstallGetsSigned", std::nullopt, "dat20", "signed", false, true, true, {}},
        SelfCase{"UnsignedIsDeleted", "version = 1.5\r\n", "dat20", "unsigned", false, true, false, {}},
        SelfCase{"ForeignSignedIsDeleted", "version = 1.5\r\n", "dat20", "foreign", false, true, false, {}},
        SelfCase{"FailedCopyKeepsEverything", "version = 1.5\r\n", "dat20", "signed", true, true, false, {}},
        SelfCase{"MissingProgram", "version = 1.5\r\n", "dat20", "nowhere", false, true, false,
                 {"Cannot Open TempKVL.exe!"}},
        // Neither version exists: both read 0.0, and nothing is fetched.
        SelfCase{"BothVersionsMissing", std::nullopt, "nowhere", "signed", false, false, false,
                 {"Cannot Open KVL.dat File!"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
