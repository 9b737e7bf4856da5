// The player's options in the settings file that the launcher shares with the game.
//
// The launcher reads the file once at start-up and from then on writes single keys at the
// moment the player changes an option; there is no copy that is saved later. Every value
// it writes is a decimal integer. What the game does with the keys is the game's affair.
#pragma once

#include "launcher/ui/settings/ProfileStore.h"

// `LocalID` of English, the only language offered.
constexpr int kLocalIdEnglish = 9;

// The settings read at start-up.
struct LauncherSettings {
    int localId;        // `LocalID` as read (0 when absent)
    int localTime;      // `LocalTime` as read (0 when absent)
    bool fullScreen;    // resolved from both `FullScreen` keys
    int supportMovie;   // `SupportMovie` as read (1 when absent)
};

// Reads the four settings. `MAIN_OPTION`'s `FullScreen` decides when it is 0 or 1;
// any other value (or none) leaves it to `PATCHER_OPTION`'s, where exactly 1 means full
// screen and anything else, or none, a window.
LauncherSettings ReadLauncherSettings(const ProfileStore& file);

// The writes of the player's choices. Each returns 0 when everything was written, else
// the error of the first write that failed (ProfileStore::WriteString).
// `LocalID` = 9.
unsigned long WriteLocalId(ProfileStore& file);
// `LocalTime` then `TimeOffset` of the Standard Time row at `position` (StandardTime.h);
// a position outside 0 to 4 writes the row of position 0.
unsigned long WriteTimeZone(ProfileStore& file, int position);
// Both `FullScreen` keys, `PATCHER_OPTION` first: "0" for a window, "1" for full screen.
unsigned long WriteWindowMode(ProfileStore& file, bool windowed);

// The start-up normalisation, right after the read, so that after every start the file
// holds `LocalID` 9 and a `LocalTime` of 1 to 5. Each returns the value now current and
// writes only when the value read was not already one of those.
int NormaliseLocalId(ProfileStore& file, int localId);
int NormaliseLocalTime(ProfileStore& file, int localTime);
