// Spellings of one game folder claim one name; different folders claim different names.
#include <gtest/gtest.h>

#include <string>

#include "common/instance/ClaimName.h"

namespace {

struct Case {
    const char16_t* first;
    const char16_t* second;
    bool same;
};

class ClaimNames : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimNames, OneFolderOneName)
{
    const Case& c = GetParam();
    EXPECT_EQ(ClaimNameOf(c.first) == ClaimNameOf(c.second), c.same);
}

INSTANTIATE_TEST_SUITE_P(Folders, ClaimNames, ::testing::Values(
    Case{u"C:\\GAMES\\KVL", u"C:\\GAMES\\KVL", true},
    Case{u"C:\\GAMES\\KVL", u"C:\\GAMES\\KVL\\", true},
    Case{u"C:\\GAMES\\KVL", u"C:\\GAMES\\KVL\\\\", true},
    Case{u"C:\\GAMES\\KVL", u"C:\\GAMES\\KVL2", false},
    Case{u"C:\\GAMES\\KVL", u"D:\\GAMES\\KVL", false},
    // Units that differ only in their high byte are different names.
    Case{u"C:\\\u0141", u"C:\\\u0041", false},
    // A drive's root keeps its separator: "C:" alone names the drive's current folder.
    Case{u"C:\\", u"C:", false}));

TEST(ClaimName, IsAnObjectNameOfTheSession)
{
    const std::string name = ClaimNameOf(u"C:\\GAMES\\KVL");
    EXPECT_EQ(name.rfind("Local\\", 0), 0u);
    EXPECT_EQ(name.find('\\', 6), std::string::npos);
}

}  // namespace
