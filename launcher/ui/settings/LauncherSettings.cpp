/*
 * Turns the option keys of the store into a LauncherSettings and writes single choices back as
 * decimal text. A read takes a default for an absent key; the writers go through WriteNumber and
 * hand back its error code. The normalisers take a value already read and correct the store
 * through those same writers, so they belong after ReadLauncherSettings.
 */
#include "launcher/ui/settings/LauncherSettings.h"

#include <string>

#include "launcher/ui/settings/StandardTime.h"

namespace {

constexpr const char kPatcher[] = "PATCHER_OPTION";
constexpr const char kMain[] = "MAIN_OPTION";
constexpr const char kLocalId[] = "LocalID";
constexpr const char kLocalTime[] = "LocalTime";
constexpr const char kTimeOffset[] = "TimeOffset";
constexpr const char kFullScreen[] = "FullScreen";
constexpr const char kSupportMovie[] = "SupportMovie";

// Out of range of both meaningful values: the key is absent.
constexpr int kNoMainChoice = 999;

unsigned long WriteNumber(ProfileStore& file, const char* section, const char* key, int value)
{
    return file.WriteString(section, key, std::to_string(value).c_str());
}

// Both keys of a pair are written; the first failure is the one reported.
unsigned long FirstFailure(unsigned long first, unsigned long second) { return first ? first : second; }

} // namespace

LauncherSettings ReadLauncherSettings(const ProfileStore& file)
{
    LauncherSettings settings{};
    settings.localId = file.ReadInt(kPatcher, kLocalId, 0);
    settings.localTime = file.ReadInt(kPatcher, kLocalTime, 0);
    const int mainChoice = file.ReadInt(kMain, kFullScreen, kNoMainChoice);
    settings.supportMovie = file.ReadInt(kPatcher, kSupportMovie, 1);
    // With 0 here and 1 under PATCHER_OPTION the result is a window; with 2 here, the 1 there
    // decides and gives full screen.
    if (mainChoice == 0 || mainChoice == 1)
        settings.fullScreen = mainChoice == 1;
    else
        settings.fullScreen = file.ReadInt(kPatcher, kFullScreen, 0) == 1;
    return settings;
}

unsigned long WriteLocalId(ProfileStore& file) { return WriteNumber(file, kPatcher, kLocalId, kLocalIdEnglish); }

unsigned long WriteTimeZone(ProfileStore& file, int position)
{
    const StandardTimeRow& row = StandardTimeAt(position);
    const unsigned long first = WriteNumber(file, kPatcher, kLocalTime, row.localTime);
    // The second write is an argument, so it runs before FirstFailure looks at `first`: a failed
    // LocalTime does not keep TimeOffset from being tried.
    return FirstFailure(first, WriteNumber(file, kPatcher, kTimeOffset, row.timeOffset));
}

unsigned long WriteWindowMode(ProfileStore& file, bool windowed)
{
    const int fullScreen = windowed ? 0 : 1;
    const unsigned long first = WriteNumber(file, kPatcher, kFullScreen, fullScreen);
    return FirstFailure(first, WriteNumber(file, kMain, kFullScreen, fullScreen));
}

int NormaliseLocalId(ProfileStore& file, int localId)
{
    if (localId != kLocalIdEnglish)
        WriteLocalId(file);
    return kLocalIdEnglish;
}

int NormaliseLocalTime(ProfileStore& file, int localTime)
{
    // The options window selects list row localTime - 1, so the value returned must stay within
    // the table.
    if (localTime >= 1 && localTime <= kStandardTimeRows)
        return localTime;
    WriteTimeZone(file, 0);
    return StandardTimeAt(0).localTime;
}
