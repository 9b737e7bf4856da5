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
    return std::string("\"").append(name).append("\" from the patch server is larger than the ") +
           std::to_string(limit >> 20) + " MiB this program reads, so the game files cannot be checked against it. It was not used, and no game "
           "file was changed. The patch server needs a smaller tree; please tell the game's support.";
}
