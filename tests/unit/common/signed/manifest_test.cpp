// The manifest reader takes text from the network: every line that breaks the format
// makes the whole manifest unreadable, and what it reads back is what was written.
#include <gtest/gtest.h>

#include <string>

#include "common/signed/PatchManifest.h"
#include "common/signed/PublisherKeys.h"

namespace {

const std::string kDigestA(64, 'a');
// Mixes capitals and small letters on purpose: digests are read in either case and written back in
// small letters, as the comparison below shows.
const std::string kDigestB = "00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff";

struct BadManifest {
    const char* what;
    std::string text;
};

TEST(PatchManifest, ReadsWhatTheLinesSay)
{
    // One text covers several allowances: CR LF and LF line ends may be mixed, a size of 0 is
    // valid, and the name is all that follows the blank after the size, so "a b.txt.zip" keeps its
    // own blank.
    const auto manifest = PatchManifest::Parse("KVL-MANIFEST 1\r\n" + kDigestA + " 12 Patchinfo/Version.dat\r\n" +
                                               kDigestB + " 0 Client/data/a b.txt.zip\n");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Size(), 2u);
    const ManifestRecord* version = manifest->Find("Patchinfo/Version.dat");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->size, 12u);
    EXPECT_EQ(DigestHex(version->digest), kDigestA);
    const ManifestRecord* archive = manifest->Find("Client/data/a b.txt.zip");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(DigestHex(archive->digest), "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    // Names are the server's: exact, capitals count.
    EXPECT_EQ(manifest->Find("patchinfo/version.dat"), nullptr);
    EXPECT_EQ(manifest->Find("Patchinfo/Version.dat "), nullptr);
}

TEST(PatchManifest, WritesLinesItReads)
{
    ManifestRecord record;
    // This is 2 to the power 32, which would come back as 0 if the size passed through a 32-bit
    // type anywhere.
    record.size = 4294967296u;
    record.digest[0] = 0xAB;
    const auto manifest =
        PatchManifest::Parse(std::string(PatchManifest::kHeader) + "\n" + PatchManifest::Line(record, "Client/x.dat"));
    ASSERT_TRUE(manifest);
    const ManifestRecord* read = manifest->Find("Client/x.dat");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->size, record.size);
    EXPECT_EQ(read->digest, record.digest);
}

// A manifest without records is valid and distinct from an unreadable one, so callers have to test
// for the missing value, not for a size of 0.
TEST(PatchManifest, HeaderOnlyListsNothing)
{
    const auto manifest = PatchManifest::Parse("KVL-MANIFEST 1\n");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Size(), 0u);
}

TEST(PatchManifest, RefusesEveryBrokenLine)
{
    const std::string head = "KVL-MANIFEST 1\n";
    // The header must match exactly and single blanks part the fields. The twenty-digit size would
    // still fit an unsigned 64-bit integer, so it is refused for its length and not for overflow.
    // A repeated name is refused even with another digest, which leaves no question of which
    // record counts.
    const BadManifest cases[] = {
        {"empty text", ""},
        {"other header", "KVL-MANIFEST 2\n" + kDigestA + " 1 a\n"},
        {"header with a blank", "KVL-MANIFEST 1 \n"},
        {"no size", head + kDigestA + " a\n"},
        {"short digest", head + kDigestA.substr(1) + " 1 a\n"},
        {"long digest", head + kDigestA + "a 1 a\n"},
        {"digest not hex", head + std::string(63, 'a') + "g 1 a\n"},
        {"size not a number", head + kDigestA + " 1x a\n"},
        {"negative size", head + kDigestA + " -1 a\n"},
        {"size too long", head + kDigestA + " 12345678901234567890 a\n"},
        {"empty name", head + kDigestA + " 1 \n"},
        {"two blanks before the size", head + kDigestA + "  1 a\n"},
        {"empty line", head + "\n"},
        {"control character in a name", head + kDigestA + " 1 a\tb\n"},
        {"NUL in a name", head + kDigestA + " 1 a" + std::string(1, '\0') + "b\n"},
        {"name twice", head + kDigestA + " 1 a\n" + kDigestB + " 2 a\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PatchManifest::Parse(c.text)) << c.what;
}

// An entry is the fixed prefix followed by exactly 128 hex digits. Entries that do not fit are
// skipped without spoiling the others, as are empty ones, and blanks around an entry are ignored.
TEST(PublisherKeys, TakesOnlyP256Keys)
{
    const std::string prefix = "3059301306072a8648ce3d020106082a8648ce3d03010703420004";
    const std::string point(128, 'c');
    // Ends in the digits "de", so the last byte is 0xDE and differs from the rest; a reader that
    // stopped early or shifted by a digit would show.
    const std::string other = prefix + std::string(127, 'd') + "e";
    const auto keys = ParsePublisherKeys(" " + prefix + point + " ;;" + other +
                                         ";3059301306072a8648ce3d020106082a8648ce3d03010703420005" + point +  // no point form
                                         ";" + prefix + point.substr(2) +                                   // short
                                         ";" + prefix + point + "00");                                      // long
    ASSERT_EQ(keys.size(), 2u);
    // The prefix is not stored: byte 0 is already the first byte of the point, and byte 63 the
    // last. The keys keep the order of the list.
    EXPECT_EQ(keys[0][0], 0xCC);
    EXPECT_EQ(keys[0][63], 0xCC);
    EXPECT_EQ(keys[1][63], 0xDE);
    EXPECT_TRUE(ParsePublisherKeys("").empty());
}

TEST(PublisherKeys, ReadsTheSignatureFile)
{
    const std::string hex(128, 'f');
    // One line end, LF or CR LF, may follow the 128 digits.
    for (const std::string& text : {hex, hex + "\n", hex + "\r\n"}) {
        const auto signature = ParseSignatureText(text);
        ASSERT_TRUE(signature) << text;
        EXPECT_EQ((*signature)[0], 0xFF);
    }
    // Refused are no text, 127 digits, 130 digits, a second line end and a blank in front; nothing
    // is trimmed except that one line end.
    for (const std::string& text : {std::string(), hex.substr(1), hex + "ff", hex + "\n\n", " " + hex})
        EXPECT_FALSE(ParseSignatureText(text)) << text;
}

} // namespace
