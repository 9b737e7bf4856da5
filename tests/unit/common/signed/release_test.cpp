// The release statement, the floor it is judged against and the names of the objects it
// leads to: text from the network, read strictly; what is written reads back the same;
// and every way a statement can be older, expired or other than the one accepted.
#include <gtest/gtest.h>

#include <string>

#include "common/signed/ObjectNames.h"
#include "common/signed/ReleaseFloor.h"
#include "common/signed/ReleaseStatement.h"
#include "common/signed/UtcText.h"

namespace {

constexpr std::int64_t kDay = 86400;

// Builds a valid statement whose validity lasts 30 days. The digest byte 0x5A and the size 123456
// appear in its text as "manifest 5a" and " 123456", which the tests of broken text search for, so
// changing them here breaks those searches.
ReleaseStatement Statement(std::int32_t version, std::int64_t expires)
{
    ReleaseStatement s;
    s.version = version;
    s.published = expires - 30 * kDay;
    s.expires = expires;
    s.manifestDigest[0] = 0x5A;
    s.manifestSize = 123456;
    return s;
}

TEST(UtcText, ReadsWhatItWritesAndOnlyRealDates)
{
    // The values cover the epoch itself, a leap day, the last second of 2026 and the start of
    // 2100, which lies beyond a signed 32-bit count of seconds.
    for (const std::int64_t t : {0LL, 951782400LL /* 2000-02-29 */, 1798761599LL, 4102444800LL})
        EXPECT_EQ(ParseUtc(FormatUtc(t)), t) << FormatUtc(t);
    EXPECT_EQ(FormatUtc(951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ(ParseUtc("2027-01-22T10:00:00Z"), 1800612000);
    // 2027 is no leap year, so February 29 is refused instead of rolling over to March. The other
    // rows fail on range, a missing or different zone, times before 1970, or a field not padded to
    // two digits.
    for (const char* bad : {"2027-02-29T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-22T24:00:00Z",
                            "2027-01-22 10:00:00Z", "2027-01-22T10:00:00", "2027-01-22T10:00:00+09:00",
                            "1969-12-31T23:59:59Z", "2027-1-22T10:00:00Z", ""})
        EXPECT_FALSE(ParseUtc(bad)) << bad;
}

TEST(ReleaseStatement, ReadsBackWhatIsWrittenAndWhatIsSigned)
{
    const ReleaseStatement written = Statement(8, 1800612000);
    const std::string unsigned_ = ReleaseText::SignedPart(written);
    EcSignature signature{};
    // Setting just the last byte shows that all 64 bytes survive the trip through text.
    signature[63] = 0x7F;
    const std::string signed_ = unsigned_ + ReleaseText::SignatureLine(signature);
    // Both forms must parse: a missing signature is not a format error here, it only leaves
    // `signature` empty. Judging that is left to the code that knows the keys.
    for (const std::string& text : {unsigned_, signed_}) {
        const auto read = ReleaseText::Parse(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->statement.version, 8);
        EXPECT_EQ(read->statement.expires, written.expires);
        EXPECT_EQ(read->statement.published, written.published);
        EXPECT_EQ(read->statement.manifestDigest, written.manifestDigest);
        EXPECT_EQ(read->statement.manifestSize, written.manifestSize);
        // The signature covers everything before its own line, the version included.
        EXPECT_EQ(read->signedPart, unsigned_);
        EXPECT_EQ(read->signature.has_value(), text == signed_);
    }
    EXPECT_EQ(ReleaseText::Parse(signed_)->signature, signature);
}

TEST(ReleaseStatement, RefusesEveryBrokenText)
{
    const std::string good = ReleaseText::SignedPart(Statement(8, 1800612000));
    // Works on a copy and changes the first match only. If the text to replace is not there,
    // `find` gives npos and `replace` throws, so a change of format cannot turn a row into an
    // unnoticed test of good text.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The format has one spelling for each statement: fixed order of lines, LF ends, no sign and
    // no leading zero. 2147483648 is one more than a signed 32-bit version can hold, and "manifest
    // 5" leaves 63 digits instead of 64.
    const std::pair<const char*, std::string> cases[] = {
        {"another header", replaced("KVL-RELEASE 1", "KVL-RELEASE 2")},
        {"version 0", replaced("version 8", "version 0")},
        {"version with a sign", replaced("version 8", "version +8")},
        {"version beyond 32 bits", replaced("version 8", "version 2147483648")},
        {"version with leading zero", replaced("version 8", "version 08")},
        {"no expiry", replaced("expires", "expired")},
        {"expiry not a date", replaced("expires 2027-01-22T10:00:00Z", "expires tomorrow")},
        {"lines out of order", replaced("version 8\n", "") + "version 8\n"},
        {"short manifest digest", replaced("manifest 5a", "manifest 5")},
        {"manifest without size", replaced(" 123456\n", "\n")},
        {"CR LF line ends", replaced("version 8\n", "version 8\r\n")},
        {"no last line end", good.substr(0, good.size() - 1)},
        {"a line after", good + "comment\n"},
        {"a short signature", good + "signature abcd\n"},
        {"two signatures", good + "signature " + std::string(128, 'a') + "\nsignature " + std::string(128, 'a') + "\n"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_FALSE(ReleaseText::Parse(text)) << what;
}

// One judgement. `sameBytes` chooses whether the statement's digest equals the one on the floor,
// and without `floorKnown` no floor is passed at all.
struct FloorCase {
    const char* what;
    std::int32_t version;
    bool sameBytes;
    std::int64_t nowAfterExpiry;  // seconds; negative: before the expiry
    bool floorKnown;
    ReleaseVerdict verdict;
};

TEST(ReleaseFloor, RefusesOlderOtherAndExpiredStatements)
{
    const std::int64_t expires = 1800612000;
    Sha256Digest held{};
    held[0] = 1;
    Sha256Digest other{};
    other[0] = 2;
    const ReleaseFloor floor{8, held};
    // Age is judged before expiry, so a statement that is both lower and expired counts as older.
    // An equal version passes only with the same digest, which stops two different releases from
    // sharing a number. Expiry applies even when no floor is known. The day of tolerance includes
    // its last second: 86400 seconds after expiry is accepted, 86401 is expired.
    const FloorCase cases[] = {
        {"the one accepted", 8, true, -kDay, true, ReleaseVerdict::accepted},
        {"a newer one", 9, false, -kDay, true, ReleaseVerdict::accepted},
        {"a lower version", 7, false, -kDay, true, ReleaseVerdict::older},
        {"the same version, other bytes", 8, false, -kDay, true, ReleaseVerdict::older},
        {"a lower version, expired too", 7, false, 10 * kDay, true, ReleaseVerdict::older},
        {"expired two days ago", 9, false, 2 * kDay, true, ReleaseVerdict::expired},
        {"expired, first ever seen", 1, false, 2 * kDay, false, ReleaseVerdict::expired},
        // A player's clock up to a day fast does not make a good statement expire.
        {"expired an hour ago by a fast clock", 9, false, 3600, true, ReleaseVerdict::accepted},
        {"at the end of the day of skew", 9, false, kDay, true, ReleaseVerdict::accepted},
        {"a second past the skew", 9, false, kDay + 1, true, ReleaseVerdict::expired},
        {"nothing accepted yet", 1, false, -kDay, false, ReleaseVerdict::accepted},
    };
    for (const auto& c : cases) {
        const std::optional<ReleaseFloor> known = c.floorKnown ? std::optional(floor) : std::nullopt;
        EXPECT_EQ(JudgeRelease(Statement(c.version, expires), c.sameBytes ? held : other, known,
                               expires + c.nowAfterExpiry),
                  c.verdict)
            << c.what;
    }
    // The floor moves only for a strictly higher version: 9 raises a floor of 8, while 8 leaves it
    // as it is. With no floor yet, even version 1 sets one.
    EXPECT_TRUE(RaisesFloor(Statement(9, expires), floor));
    EXPECT_FALSE(RaisesFloor(Statement(8, expires), floor));
    EXPECT_TRUE(RaisesFloor(Statement(1, expires), std::nullopt));
}

TEST(ReleaseFloor, TextReadsBackAndDamageCountsAsNone)
{
    // Takes the highest version that fits and marks the last digest byte, so both ends of the
    // ranges have to survive being written and read.
    ReleaseFloor floor{2147483647, {}};
    floor.release[31] = 0xEE;
    const std::string text = ReleaseFloorText::Compose(floor);
    const auto read = ReleaseFloorText::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, floor.version);
    EXPECT_EQ(read->release, floor.release);
    // A missing last line end, an extra one, missing lines and a version one above the maximum
    // each make the text unreadable, and Parse then returns no floor.
    for (const std::string& bad : {text.substr(0, text.size() - 1), text + "\n", std::string("KVL-HIGHEST 1\n"),
                                   std::string("KVL-HIGHEST 1\nversion 2147483648\nrelease ") +
                                       std::string(64, '0') + "\n"})
        EXPECT_FALSE(ReleaseFloorText::Parse(bad)) << bad;
}

// The path is "Objects/", the first two hex digits of the digest, then all 64 digits and the
// ending, so 0xAB as first byte leads to the folder "ab". The name contributes nothing but its
// ending.
TEST(ObjectNames, NamedByContentWithTheNamesEnding)
{
    Sha256Digest digest{};
    digest[0] = 0xAB;
    const std::string hex = DigestHex(digest);
    // The ending is looked for in the last component only, so the dot in "a.b/" does not count,
    // nor does a dot that begins the name. Endings of three letters are kept; the six-letter one
    // and the one with bytes outside ASCII are dropped, and the object then has no ending.
    const std::pair<const char*, std::string> cases[] = {
        {"Client/data/a.txt.zip", ".zip"},
        {"Patchinfo/Version.dat", ".dat"},
        {"Patchinfo/KVL.exe", ".exe"},
        {"Client/noending", ""},
        {"Client/a.b/noending", ""},
        {"Client/.hidden", ""},
        {"Client/long.ending", ""},
        {"Client/korean.\xC7\xD1", ""},
    };
    for (const auto& [name, ending] : cases)
        EXPECT_EQ(ObjectName(digest, name), "Objects/ab/" + hex + ending) << name;
}

// A delta's object is found by the two contents it joins, is its own object (pruning keeps
// it by its name), and nothing else reads as one.
TEST(ObjectNames, DeltasAreNamedByWhatTheyJoin)
{
    Sha256Digest from{};
    Sha256Digest to{};
    from[0] = 0x12;
    to[0] = 0xCD;
    // Marks the far end of the target digest as well, so that DeltaTarget has to recover all 32
    // bytes to compare equal.
    to[31] = 0x01;
    const std::string name = DeltaObjectName(from, to);
    // The folder comes from the content the delta leads to (0xCD), not from the one it starts with
    // (0x12).
    EXPECT_EQ(name, "Objects/cd/" + DigestHex(from) + "-" + DigestHex(to) + ".zst");
    // A name that already is a delta's object passes through unchanged, and the digest given with
    // it plays no part.
    EXPECT_EQ(ObjectName(from, name), name);
    ASSERT_TRUE(DeltaTarget(name));
    EXPECT_EQ(*DeltaTarget(name), to);

    const std::string fromHex = DigestHex(from);
    const std::string toHex = DigestHex(to);
    // Each row departs from the valid form in one respect, so a row that starts to pass points at
    // the check that was lost. The archive's object is refused because its name holds one digest
    // where a delta's holds two.
    for (const std::string& other : {
             ObjectName(to, "Client/a.zst"),                            // an archive's object
             "Client/" + fromHex + "-" + toHex + ".zst",                 // not below the objects
             "Objects/12/" + fromHex + "-" + toHex + ".zst",             // folder of the other side
             "Objects/cd/" + fromHex + "-" + toHex + ".zip",             // another ending
             "Objects/cd/" + fromHex + "+" + toHex + ".zst",             // no dash between
             "Objects/cd/" + fromHex.substr(1) + "-" + toHex + ".zst",   // one digit short
             "Objects/cd/" + std::string(64, 'g') + "-" + toHex + ".zst" // no hex
         })
        EXPECT_FALSE(DeltaTarget(other)) << other;
}

} // namespace
