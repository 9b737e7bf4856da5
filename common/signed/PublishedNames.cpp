/*
 * Builds the texts a player reads when data from the patch server is refused. The functions keep
 * no state and judge nothing: the caller has already decided, and passes the names, versions and
 * flags that choose the wording. The messages for a manifest too large, older data and an expired
 * statement say without condition that no game file was changed, so they fit only before the first
 * file is replaced.
 */
#include "common/signed/PublishedNames.h"

// The messages append to a string rather than add a temporary to a leading literal, which
// GCC 12 warns of falsely (-Wrestrict).
std::string NotPublishedMessage(std::string_view name, PlacedBefore placed)
{
    return std::string("\"").append(name).append(
           "\" from the patch server is not the publisher's: it was changed on the way or comes from "
           "another server. ").append(placed == PlacedBefore::nothing
                                          ? "It was not used, and no game file was changed."
                                          : "It was not used. The game files already updated are the publisher's.");
}

std::string TooLargeManifestMessage(std::string_view name, std::uint64_t limit)
{
    // The shift turns bytes into whole MiB, rounding down: 67108864 >> 20 is 64.
    return std::string("\"").append(name).append("\" from the patch server is larger than the ") +
           std::to_string(limit >> 20) + " MiB this program reads, so the game files cannot be checked against it. It was not used, and no game "
           "file was changed. The patch server needs a smaller tree; please tell the game's support.";
}

std::string OlderDataMessage(int offered, int held)
{
    // Equal numbers mean the same version with other bytes, where naming the version alone would
    // not explain the refusal. Offered 7 against held 7 gives "other data for version 7"; offered
    // 5 gives "version 5".
    const std::string what = offered == held ? "other data for version " + std::to_string(held)
                                             : "version " + std::to_string(offered);
    return "The patch server offered older data than this game folder already has (" + what +
           ", while version " + std::to_string(held) +
           " was accepted before). It was not used, and no game file was changed. Press File Check to try again.";
}

std::string ExpiredMessage(const std::string& expires, bool playable)
{
    // "2027-01-22T10:00:00Z" as a player reads a moment: "2027-01-22 10:00 UTC".
    std::string when = expires.substr(0, 16);
    // A shorter text has no sure position 10 to write to, so it is shown as it came.
    if (when.size() == 16)
        when[10] = ' ';
    return "The patch information from the server expired on " + when +
           " UTC and was not used; no game file was changed." +
           (playable ? " The installed game can still be started." : " Press File Check to try again later.");
}

std::string StaleTreeMessage(std::string_view name)
{
    return "The patch server does not have \"" + std::string(name) +
           "\" as its patch list names it: the server is being updated, or a cache still holds older "
           "files. The update was not finished. Press File Check to try again in a few minutes.";
}
