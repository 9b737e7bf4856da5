// The two readings of a file's time, U (UTC fields read as local) and W (local fields
// read as UTC), in several zones, and the tolerance that decides whether a file's time
// is the listed one. Runs on the host runtime and, in the Windows tree, on msvcrt.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/patchinfo/LocalTime.h"
#include "tests/unit/common/patchinfo/CalendarTime.h"
#include "tests/support/ScopedTimeZone.h"

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kWinter = UtcSeconds(2021, 1, 15, 12, 0, 0);
constexpr std::int64_t kSummer = UtcSeconds(2021, 7, 15, 12, 0, 0);

} // namespace

TEST(LocalTime, ReadingsDependOnTheZone)
{
    const struct {
        const char* zone;
        std::int64_t fileTime;
        std::int64_t u;
        std::int64_t w;
    } cases[] = {
        {"UTC0", kWinter, kWinter, kWinter},
        {"UTC0", kSummer, kSummer, kSummer},
        // Nine hours ahead: U = t - 9 h; the local fields are nine hours later.
        {"KST-9", kWinter, kWinter - 9 * kHour, kWinter + 9 * kHour},
        {"KST-9", kSummer, kSummer - 9 * kHour, kSummer + 9 * kHour},
        // Five hours behind. gmtime's fields carry no daylight saving, so U reads them as
        // standard time in summer too; the local fields of W are daylight time then.
        {"EST5EDT", kWinter, kWinter + 5 * kHour, kWinter - 5 * kHour},
        {"EST5EDT", kSummer, kSummer + 5 * kHour, kSummer - 4 * kHour},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(UtcFieldsReadAsLocal(c.fileTime), c.u) << c.zone << " " << c.fileTime;
        EXPECT_EQ(LocalFieldsReadAsUtc(c.fileTime), c.w) << c.zone << " " << c.fileTime;
    }
}

// The same file in two zones: under U alone it is current in one and changed in the
// other; the file that an archive entry was unpacked into is current in both.
TEST(LocalTime, TwoZones)
{
    // A file written at kWinter, listed with the U of a machine nine hours ahead.
    const std::int64_t listedInKorea = kWinter - 9 * kHour;
    {
        const ScopedTimeZone zone("KST-9");
        EXPECT_TRUE(FileTimeMatchesListed(kWinter, listedInKorea));
    }
    {
        const ScopedTimeZone zone("EST5EDT");
        EXPECT_EQ(*UtcFieldsReadAsLocal(kWinter) - listedInKorea, 14 * kHour);
        EXPECT_FALSE(FileTimeMatchesListed(kWinter, listedInKorea));
    }

    // An entry stamped 2021-07-15 12:00:00 (DOS fields) is listed with those fields read
    // as UTC. The unpacker gives the file the fields as local time of its own zone.
    const std::int64_t listed = kSummer;
    const struct {
        const char* zone;
        std::int64_t unpackedAt;
    } unpacked[] = {
        {"UTC0", kSummer},
        {"KST-9", kSummer - 9 * kHour},
        {"EST5EDT", kSummer + 4 * kHour},
    };
    for (const auto& c : unpacked) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(LocalFieldsReadAsUtc(c.unpackedAt), listed) << c.zone;
        EXPECT_TRUE(FileTimeMatchesListed(c.unpackedAt, listed)) << c.zone;
    }
}

TEST(LocalTime, ToleranceOfSixtySeconds)
{
    const ScopedTimeZone zone("UTC0");
    const std::int64_t after2038 = UtcSeconds(2040, 1, 1);
    const std::int64_t at2pow32 = std::int64_t(1) << 32;  // 2106-02-07 06:28:16
    const struct {
        const char* what;
        std::int64_t fileTime;
        std::int64_t listedTime;
        bool matches;
    } cases[] = {
        {"same second", kWinter, kWinter, true},
        {"60 s later", kWinter + 60, kWinter, true},
        {"60 s earlier", kWinter - 60, kWinter, true},
        {"61 s later", kWinter + 61, kWinter, false},
        {"61 s earlier", kWinter - 61, kWinter, false},
        // In 32 bits these differences would wrap to a negative or a small value.
        {"listed 0, file after 2038", after2038, 0, false},
        {"listed 0, file 2^32 s later", at2pow32 + 30, 0, false},
        {"listed far below zero", kWinter, std::numeric_limits<std::int64_t>::min(), false},
        {"listed far above", kWinter, std::numeric_limits<std::int64_t>::max(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTimeMatchesListed(c.fileTime, c.listedTime), c.matches) << c.what;

    EXPECT_FALSE(WithinTimeTolerance(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(WithinTimeTolerance(std::numeric_limits<std::int64_t>::min() + 60, std::numeric_limits<std::int64_t>::min()));
}

// Both runtimes are held to the range the Windows one converts: 1970 to the year 3000.
TEST(LocalTime, OutsideTheConvertibleRange)
{
    const std::int64_t lastSecond = UtcSeconds(3000, 12, 31, 23, 59, 59);
    {
        const ScopedTimeZone zone("UTC0");
        EXPECT_EQ(UtcFieldsReadAsLocal(0), 0);
        EXPECT_EQ(UtcFieldsReadAsLocal(lastSecond), lastSecond);
        EXPECT_EQ(UtcFieldsReadAsLocal(-1), std::nullopt);
        EXPECT_EQ(UtcFieldsReadAsLocal(lastSecond + 1), std::nullopt);
        EXPECT_EQ(LocalFieldsReadAsUtc(-1), std::nullopt);
        EXPECT_EQ(LocalFieldsReadAsUtc(lastSecond + 1), std::nullopt);
    }
    {
        // The framework's "no time" (0): its U lies before 1970 east of UTC, its W west.
        const ScopedTimeZone zone("KST-9");
        EXPECT_EQ(UtcFieldsReadAsLocal(0), std::nullopt);
        EXPECT_EQ(LocalFieldsReadAsUtc(0), 9 * kHour);
        EXPECT_FALSE(FileTimeMatchesListed(0, 0));
    }
    {
        const ScopedTimeZone zone("EST5EDT");
        EXPECT_EQ(UtcFieldsReadAsLocal(0), 5 * kHour);
        EXPECT_EQ(LocalFieldsReadAsUtc(0), std::nullopt);
    }
}
