#include "common/signed/PublishedNames.h"

std::string NotPublishedMessage(std::string_view name)
{
    // Appended rather than added to a leading literal: GCC 12 warns falsely (-Wrestrict)
    // about a literal put before a temporary string.
    return std::string("\"").append(name).append(
           "\" from the patch server is not the publisher's: it was changed on the way or comes from "
           "another server. It was not used, and no game file was changed.");
}
