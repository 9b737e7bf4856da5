// The settings file's rules as one table: what is read at start-up, what the start-up
// normalisation and the player's choices write, and what the file holds afterwards. Each
// case starts from a file (or none) and ends with every section and key the file holds,
// in file order, so that a key written where it should not be, or a key of the game's
// lost or moved, shows.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/ui/settings/LauncherSettings.h"
#include "tests/unit/launcher/ui/settings/SettingsFile.h"

namespace {

enum class Act { Start, ChooseLanguage, ChooseTimeZone, ChooseWindowMode };

struct Step {
    Act act;
    int value = 0;   // the time zone's position; for the window mode 1 = windowed
};

struct Expected {
    int localId, localTime;
    bool fullScreen;
    int supportMovie;
    // After the normalisation.
    int currentLocalId, currentLocalTime;
};

struct Case {
    const char* name;
    std::optional<std::string> initial;   // none: no file
    bool folderExists;
    std::vector<Step> steps;
    std::optional<Expected> start;        // what a Start step reads and normalises to
    std::optional<std::string> after;     // none: still no file
};

// Failures name the case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Step kStart{Act::Start};

const Case kCases[] = {
    {"NoFileAtAll", std::nullopt, true, {kStart}, Expected{0, 0, false, 1, 9, 1},
     "[PATCHER_OPTION]\nLocalID=9\nLocalTime=1\nTimeOffset=0\n"},
    {"NoCfgFolderWritesNothing", std::nullopt, false,
     {kStart, {Act::ChooseTimeZone, 2}, {Act::ChooseWindowMode, 0}}, Expected{0, 0, false, 1, 9, 1}, std::nullopt},

    // MAIN_OPTION's FullScreen wins when it is 0 or 1; otherwise PATCHER_OPTION's, where
    // exactly 1 is full screen.
    {"MainWindowedOverPatcherFullScreen",
     "[MAIN_OPTION]\nFullScreen=0\n[PATCHER_OPTION]\nFullScreen=1\nLocalID=9\nLocalTime=2\n", true, {kStart},
     Expected{9, 2, false, 1, 9, 2}, "[MAIN_OPTION]\nFullScreen=0\n[PATCHER_OPTION]\nFullScreen=1\nLocalID=9\nLocalTime=2\n"},
    {"MainFullScreenOverPatcherWindowed", "[PATCHER_OPTION]\nFullScreen=0\nLocalID=9\nLocalTime=1\n[MAIN_OPTION]\nFullScreen=1\n",
     true, {kStart}, Expected{9, 1, true, 1, 9, 1},
     "[PATCHER_OPTION]\nFullScreen=0\nLocalID=9\nLocalTime=1\n[MAIN_OPTION]\nFullScreen=1\n"},
    {"MainTwoPatcherAbsent", "[MAIN_OPTION]\nFullScreen=2\n[PATCHER_OPTION]\nLocalID=9\nLocalTime=1\n", true, {kStart},
     Expected{9, 1, false, 1, 9, 1}, "[MAIN_OPTION]\nFullScreen=2\n[PATCHER_OPTION]\nLocalID=9\nLocalTime=1\n"},
    {"MainTwoPatcherFullScreen", "[MAIN_OPTION]\nFullScreen=2\n[PATCHER_OPTION]\nFullScreen=1\nLocalID=9\nLocalTime=1\n", true,
     {kStart}, Expected{9, 1, true, 1, 9, 1},
     "[MAIN_OPTION]\nFullScreen=2\n[PATCHER_OPTION]\nFullScreen=1\nLocalID=9\nLocalTime=1\n"},
    {"MainAbsentPatcherNotExactlyOne", "[PATCHER_OPTION]\nFullScreen=2\nLocalID=9\nLocalTime=1\n", true, {kStart},
     Expected{9, 1, false, 1, 9, 1}, "[PATCHER_OPTION]\nFullScreen=2\nLocalID=9\nLocalTime=1\n"},

    // LocalTime 1 to 5 stays; anything else becomes 1 with TimeOffset 0.
    {"LocalTimeFiveKept", "[PATCHER_OPTION]\nLocalID=9\nLocalTime=5\nTimeOffset=3\n", true, {kStart},
     Expected{9, 5, false, 1, 9, 5}, "[PATCHER_OPTION]\nLocalID=9\nLocalTime=5\nTimeOffset=3\n"},
    {"LocalTimeSixReset", "[PATCHER_OPTION]\nLocalID=9\nLocalTime=6\nTimeOffset=4\n", true, {kStart},
     Expected{9, 6, false, 1, 9, 1}, "[PATCHER_OPTION]\nLocalID=9\nLocalTime=1\nTimeOffset=0\n"},
    {"LocalTimeZeroReset", "[PATCHER_OPTION]\nLocalTime=0\nTimeOffset=7\nLocalID=9\n", true, {kStart},
     Expected{9, 0, false, 1, 9, 1}, "[PATCHER_OPTION]\nLocalTime=1\nTimeOffset=0\nLocalID=9\n"},
    {"LocalIdTwoRewritten", "[PATCHER_OPTION]\nLocalID=2\nLocalTime=4\nTimeOffset=2\n", true, {kStart},
     Expected{2, 4, false, 1, 9, 4}, "[PATCHER_OPTION]\nLocalID=9\nLocalTime=4\nTimeOffset=2\n"},

    // The player's choices.
    {"CentralEuropean", "[PATCHER_OPTION]\nLocalID=9\nLocalTime=1\nTimeOffset=0\n", true, {{Act::ChooseTimeZone, 2}},
     std::nullopt, "[PATCHER_OPTION]\nLocalID=9\nLocalTime=3\nTimeOffset=6\n"},
    {"EveryTimeZoneRowInTurn", std::nullopt, true,
     {{Act::ChooseTimeZone, 4}, {Act::ChooseTimeZone, 3}, {Act::ChooseTimeZone, 1}}, std::nullopt,
     "[PATCHER_OPTION]\nLocalTime=2\nTimeOffset=1\n"},
    {"TimeZoneOutsideTheListIsTheFirstRow", "[PATCHER_OPTION]\nLocalTime=5\nTimeOffset=3\n", true,
     {{Act::ChooseTimeZone, 5}}, std::nullopt, "[PATCHER_OPTION]\nLocalTime=1\nTimeOffset=0\n"},
    {"TimeZoneBelowTheListIsTheFirstRow", "[PATCHER_OPTION]\nLocalTime=5\nTimeOffset=3\n", true,
     {{Act::ChooseTimeZone, -1}}, std::nullopt, "[PATCHER_OPTION]\nLocalTime=1\nTimeOffset=0\n"},
    {"FullScreenWritesPatcherThenMain", std::nullopt, true, {{Act::ChooseWindowMode, 0}}, std::nullopt,
     "[PATCHER_OPTION]\nFullScreen=1\n[MAIN_OPTION]\nFullScreen=1\n"},
    {"WindowedWritesBothKeys", "[MAIN_OPTION]\nFullScreen=1\n[PATCHER_OPTION]\nFullScreen=1\n", true,
     {{Act::ChooseWindowMode, 1}}, std::nullopt, "[MAIN_OPTION]\nFullScreen=0\n[PATCHER_OPTION]\nFullScreen=0\n"},
    {"LanguageWritesNine", "[PATCHER_OPTION]\nLocalID=9\n", true, {{Act::ChooseLanguage}}, std::nullopt,
     "[PATCHER_OPTION]\nLocalID=9\n"},

    // SupportMovie is read but never written, whatever happens to its neighbours.
    {"SupportMovieNeverWritten", "[PATCHER_OPTION]\nLocalID=3\nSupportMovie=0\nLocalTime=9\n", true,
     {kStart, {Act::ChooseLanguage}, {Act::ChooseTimeZone, 4}, {Act::ChooseWindowMode, 0}, {Act::ChooseWindowMode, 1}},
     Expected{3, 9, false, 0, 9, 1},
     "[PATCHER_OPTION]\nLocalID=9\nSupportMovie=0\nLocalTime=5\nTimeOffset=3\nFullScreen=0\n[MAIN_OPTION]\nFullScreen=0\n"},

    // The game's own sections and keys keep their places and values.
    {"TheGameKeysStayInTheirOrder",
     "[MAIN_OPTION]\nResolution=1024\nFullScreen=1\nGamma=50\n"
     "[SOUND_OPTION]\nVolume=80\nMute=0\n"
     "[PATCHER_OPTION]\nLocalID=2\nLocalTime=7\nTimeOffset=9\nSupportMovie=1\n"
     "[KEY_OPTION]\nJump=32\n",
     true, {kStart, {Act::ChooseTimeZone, 2}, {Act::ChooseWindowMode, 1}}, Expected{2, 7, true, 1, 9, 1},
     "[MAIN_OPTION]\nResolution=1024\nFullScreen=0\nGamma=50\n"
     "[SOUND_OPTION]\nVolume=80\nMute=0\n"
     "[PATCHER_OPTION]\nLocalID=9\nLocalTime=3\nTimeOffset=6\nSupportMovie=1\nFullScreen=0\n"
     "[KEY_OPTION]\nJump=32\n"},
};

class SettingsCases : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsCases, ReadWriteAndWhatTheFileHolds)
{
    const Case& c = GetParam();
    const auto file = SettingsFile::Make(c.initial, c.folderExists);
    ProfileStore& store = file->Store();
    for (const Step& step : c.steps) {
        switch (step.act) {
        case Act::Start: {
            ASSERT_TRUE(c.start) << "the case says nothing about its start";
            const LauncherSettings read = ReadLauncherSettings(store);
            EXPECT_EQ(read.localId, c.start->localId);
            EXPECT_EQ(read.localTime, c.start->localTime);
            EXPECT_EQ(read.fullScreen, c.start->fullScreen);
            EXPECT_EQ(read.supportMovie, c.start->supportMovie);
            EXPECT_EQ(NormaliseLocalId(store, read.localId), c.start->currentLocalId);
            EXPECT_EQ(NormaliseLocalTime(store, read.localTime), c.start->currentLocalTime);
            break;
        }
        case Act::ChooseLanguage:
            WriteLocalId(store);
            break;
        case Act::ChooseTimeZone:
            WriteTimeZone(store, step.value);
            break;
        case Act::ChooseWindowMode:
            WriteWindowMode(store, step.value == 1);
            break;
        }
    }
    const std::optional<Sections> expected =
        c.after ? std::optional<Sections>(ParseSections(*c.after)) : std::nullopt;
    EXPECT_EQ(file->Contents(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
