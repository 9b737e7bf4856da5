/*
 * Checks how a certificate thumbprint is looked up in a semicolon-separated list, and how raw
 * bytes become the hex text that such thumbprints are written in.
 */
#include "common/http/SignerList.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kDev = "3f1a0000000000000000000000000000000000000000000000000000000000be";
constexpr const char* kStudio = "99aa000000000000000000000000000000000000000000000000000000000011";

TEST(SignerListTest, MatchesAnyEntryOfTheList)
{
    struct Case { const char* thumbprint; const char* list; bool listed; };
    // The table keeps only c_str() pointers, so these strings must be named and outlive it.
    const std::string both = std::string(kDev) + ";" + kStudio;
    const std::string spaced = std::string(" ") + kDev + " ; " + kStudio + " ;";
    const std::string upper = "3F1A0000000000000000000000000000000000000000000000000000000000BE";
    // Blanks and letter case do not matter, but an empty thumbprint matches nothing, not even the
    // empty entries of ";;".
    const Case cases[] = {
        {kDev, kDev, true},
        {kStudio, both.c_str(), true},
        {kDev, both.c_str(), true},
        {kStudio, spaced.c_str(), true},
        {upper.c_str(), kDev, true},
        {kDev, kStudio, false},
        {kDev, "", false},
        {"", both.c_str(), false},
        {"", ";;", false},
        // A prefix of a listed thumbprint is not that thumbprint.
        {"3f1a", kDev, false},
        {kDev, "3f1a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsListedSigner(c.thumbprint, c.list), c.listed)
            << "'" << c.thumbprint << "' in '" << c.list << "'";
}

TEST(SignerListTest, HexIsLowerCaseTwoDigitsPerByte)
{
    // 0x00 and 0x0f would lose digits without zero padding.
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(ToHex(bytes, sizeof bytes), "000fa0ff");
}
}
