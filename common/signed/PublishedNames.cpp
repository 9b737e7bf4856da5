/*
 * Builds the message around the quoted name and returns it; showing it is left to the caller.
 */
#include "common/signed/PublishedNames.h"

std::string NotPublishedMessage(std::string_view name)
{
    return "\"" + std::string(name) +
           "\" from the patch server is not the publisher's: it was changed on the way or comes from "
           "another server. It was not used, and no game file was changed.";
}
