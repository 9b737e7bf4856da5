/*
 * Checks how a server address is split into host, port and object, and how texts are copied into
 * fixed buffers. The addresses form a table that one parameterised test runs row by row. The copy
 * tests look at the boundary where a text and its closing zero just fit, and at what a refusal
 * leaves behind.
 */
#include "common/http/HttpAddress.h"

#include <string>

#include <gtest/gtest.h>

namespace {
struct SplitCase {
    const char* address;
    bool valid;
    const char* host;
    unsigned port;
    const char* object;
};

class SplitServerAddressTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitServerAddressTest, GivesHostPortAndObject)
{
    const SplitCase& c = GetParam();
    const auto parts = SplitServerAddress(c.address);
    ASSERT_EQ(parts.has_value(), c.valid);
    // A refused address has no parts to compare, so host, port and object in such rows are never
    // read.
    if (!c.valid)
        return;
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->port, c.port);
    EXPECT_EQ(parts->object, c.object);
}

// Port 80 stands in where no port is split off. The rows pin the accepted range from both sides:
// 65535 passes, while 0 and 65536 are refused, as are an empty port, a sign and trailing letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitServerAddressTest,
    ::testing::Values(
        SplitCase{"patch.example.com/KVLClientPatch/LIVE1/Patchinfo/Version.dat", true,
                  "patch.example.com", 80, "KVLClientPatch/LIVE1/Patchinfo/Version.dat"},
        SplitCase{"127.0.0.1:8470/a.dat", true, "127.0.0.1", 8470, "a.dat"},
        SplitCase{"host:65535/x", true, "host", 65535, "x"},
        // Only the first slash separates; a doubled slash stays in the object.
        SplitCase{"host//a//b/", true, "host", 80, "/a//b/"},
        SplitCase{"host/", true, "host", 80, ""},
        SplitCase{"/object", true, "", 80, "object"},
        // A colon after the first slash belongs to the object.
        SplitCase{"host/a:b", true, "host", 80, "a:b"},
        // No slash: nothing is split off, the connection then fails.
        SplitCase{"host.only", true, "", 80, ""},
        SplitCase{"host:8470", true, "", 80, ""},
        SplitCase{"host:/x", false, "", 0, ""},
        SplitCase{"host:0/x", false, "", 0, ""},
        SplitCase{"host:65536/x", false, "", 0, ""},
        SplitCase{"host:123456/x", false, "", 0, ""},
        SplitCase{"host:80a/x", false, "", 0, ""},
        SplitCase{"host:-1/x", false, "", 0, ""}));

TEST(CopyBoundedTest, CopiesWhatFitsWithItsZeroAndRefusesTheRest)
{
    // Room for three characters and the closing zero, so "abc" just fits and "abcd" is one too
    // long.
    char buffer[4];
    ASSERT_TRUE(CopyBounded(buffer, "abc"));
    EXPECT_STREQ(buffer, "abc");
    ASSERT_TRUE(CopyBounded(buffer, ""));
    EXPECT_STREQ(buffer, "");

    // Known content goes in first, so that a partial copy of "abcd" would show.
    CopyBounded(buffer, "xyz");
    EXPECT_FALSE(CopyBounded(buffer, "abcd"));
    EXPECT_STREQ(buffer, "xyz") << "a refused copy leaves the buffer alone";
}

TEST(CopyBoundedTest, TheDownloaderBuffersTakeTheLongestAllowedTexts)
{
    // The longest text is one shorter than its buffer: 511 characters in 512, 255 in 256.
    char address[512];
    char object[256];
    EXPECT_TRUE(CopyBounded(address, std::string(511, 'a')));
    EXPECT_FALSE(CopyBounded(address, std::string(512, 'a')));
    EXPECT_TRUE(CopyBounded(object, std::string(255, 'o')));
    EXPECT_FALSE(CopyBounded(object, std::string(256, 'o')));
}
}
