// Step 0's refresh of KVL.exe against nginx: the candidates lie at "self/<kind>/KVL.exe"
// (signed by the build, unsigned, signed with the foreign certificate), the published
// versions at "self/dat150/KVL.dat" ("1.50") and "self/dat20/KVL.dat" ("2.0"). Whatever
// step 0 decides, it leaves no "tempKVL.dat" behind, and a copy an earlier run left is
// never taken for the published version.
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "framework/system/WinHandles.h"
#include "tests/unit/launcher/patch/cycle/CycleTestSupport.h"

namespace {

const std::string kOldExe = "the KVL.exe the player has";

struct SelfCase {
    const char* name;
    std::optional<std::string> installedDat;  // local KVL.dat; nullopt: none
    const char* publishedDat;                 // folder below self/, or a missing one
    const char* candidate;                    // folder below self/ that holds KVL.exe
    std::optional<std::string> staleDat;      // a "tempKVL.dat" an earlier run left
    const char* held;                         // a file another program has open; nullptr: none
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
    if (c.staleDat)
        WriteWhole("tempKVL.dat", *c.staleDat);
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
        if (c.held) {
            held.Reset(::CreateFileA(c.held, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        }
        m_cycle.BeginCycle();
        m_cycle.RunPatchStep(m_cycle.CurrentStep());
    }
    EXPECT_EQ(m_cycle.CurrentStep(), PatchCycle::STEP_OPEN_VERSION);
    EXPECT_EQ(m_view.messages, c.boxes);
    EXPECT_EQ(NginxRequests(exeTarget) - exeRequests, c.exeFetched ? 1 : 0);
    EXPECT_FALSE(Exists("TempKVL.exe"));
    // Compared and done with; only a copy another program holds open cannot go, and the
    // next start's fetch deletes it once it is free.
    EXPECT_EQ(Exists("tempKVL.dat"), c.held != nullptr && std::string(c.held) == "tempKVL.dat");

    const std::string published = ReadWhole(ServedFile(std::string("self\\") + c.publishedDat + "\\KVL.dat")).value_or("<none>");
    if (c.replaced) {
        EXPECT_EQ(ReadWhole("KVL.exe"), ReadWhole(ServedFile(std::string("self\\") + c.candidate + "\\KVL.exe")));
        EXPECT_EQ(ReadWhole("KVL.dat").value_or("<none>"), published);
    } else {
        EXPECT_EQ(ReadWhole("KVL.exe"), kOldExe);
        EXPECT_EQ(ReadWhole("KVL.dat").value_or("<none>"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, SelfUpdateTest,
    ::testing::Values(
        SelfCase{"SameNumberOtherText", "version = 1.5\r\n", "dat150", "signed", std::nullopt, nullptr, false,
                 false, {}},
        SelfCase{"SignedIsInstalled", "version = 1.5\r\n", "dat20", "signed", std::nullopt, nullptr, true, true, {}},
        SelfCase{"FirstInstallGetsSigned", std::nullopt, "dat20", "signed", std::nullopt, nullptr, true, true, {}},
        SelfCase{"UnsignedIsDeleted", "version = 1.5\r\n", "dat20", "unsigned", std::nullopt, nullptr, true, false,
                 {}},
        SelfCase{"ForeignSignedIsDeleted", "version = 1.5\r\n", "dat20", "foreign", std::nullopt, nullptr, true,
                 false, {}},
        SelfCase{"FailedCopyKeepsEverything", "version = 1.5\r\n", "dat20", "signed", std::nullopt, "KVL.exe", true,
                 false, {}},
        SelfCase{"MissingProgram", "version = 1.5\r\n", "dat20", "nowhere", std::nullopt, nullptr, true, false,
                 {"Cannot Open TempKVL.exe!"}},
        // Neither version exists: both read 0.0, and nothing is fetched.
        SelfCase{"BothVersionsMissing", std::nullopt, "nowhere", "signed", std::nullopt, nullptr, false, false,
                 {"Cannot Open KVL.dat File!"}},
        // An earlier run's copy says another version, and this start's fetch fails: nothing
        // is known of the published program, so none is fetched.
        SelfCase{"StaleCopyNotServed", "version = 1.5\r\n", "nowhere", "signed", "version = 2.0\r\n", nullptr,
                 false, false, {"Cannot Open KVL.dat File!"}},
        // The same while another program holds the old copy open, so that it cannot be
        // deleted before the fetch.
        SelfCase{"HeldStaleCopyNotServed", "version = 1.5\r\n", "nowhere", "signed", "version = 2.0\r\n",
                 "tempKVL.dat", false, false, {"Cannot Open KVL.dat File!"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
