// The stamp a published file carries and its archive, read back by the launcher: the
// DOS time its reader turns into the unpacked file's time, the value its comparison then
// derives in any zone, and the entry's bytes, name, method and attributes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/zip/CUnzipFile.h"
#include "common/zip/DosDateTime.h"
#include "common/patchinfo/LocalTime.h"
#include "publisher/DosStamp.h"
#include "publisher/PublishError.h"
#include "common/zip/ZipWriter.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestFiles.h"
#include "tests/unit/common/patchinfo/CalendarTime.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Packs a date and time the way DOS does, with the date in the upper 16 bits, years counted from
// 1980 and seconds halved. 2023-11-14 22:13:20 gives a date of 43 * 512 + 11 * 32 + 14 = 22382 and
// a time of 22 * 2048 + 13 * 32 + 10 = 45482. An odd second loses its last unit, so 59 is held as
// 29 and reads back as 58.
constexpr std::uint32_t Dos(int year, int month, int day, int hour, int minute, int second)
{
    return std::uint32_t((year - 1980) << 9 | month << 5 | day) << 16 | std::uint32_t(hour << 11 | minute << 5 | second / 2);
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Noise like this
// does not shrink under deflate, which is what the stored cases below need.
std::string Random(std::size_t size)
{
    std::mt19937 generator(20261222);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// Adds whole 40-byte lines until `size` is reached, then cuts the surplus: 200000 bytes are
// exactly 5000 lines, while 131072 end inside a line. The repetition makes the text deflate well.
std::string Repeated(std::size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += "data\\map\\forest.map of the sample game\r\n";
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST(DosStamp, UtcFieldsInStepsOfTwoSeconds)
{
    const struct {
        std::int64_t mtime;
        std::uint32_t dos;
        std::int64_t listed;
    } cases[] = {
        {UtcSeconds(2023, 11, 14, 22, 13, 20), Dos(2023, 11, 14, 22, 13, 20), UtcSeconds(2023, 11, 14, 22, 13, 20)},
        {UtcSeconds(2023, 11, 14, 22, 13, 21), Dos(2023, 11, 14, 22, 13, 20), UtcSeconds(2023, 11, 14, 22, 13, 20)},
        {UtcSeconds(2024, 2, 29, 23, 59, 59), Dos(2024, 2, 29, 23, 59, 58), UtcSeconds(2024, 2, 29, 23, 59, 58)},
        // Outside the DOS range: held at its ends.
        {0, Dos(1980, 1, 1, 0, 0, 0), UtcSeconds(1980, 1, 1)},
        {-5, Dos(1980, 1, 1, 0, 0, 0), UtcSeconds(1980, 1, 1)},
        {UtcSeconds(2200, 1, 1), Dos(2107, 12, 31, 23, 59, 58), UtcSeconds(2107, 12, 31, 23, 59, 58)},
    };
    for (const auto& c : cases) {
        // Both fields must describe the same moment: a time ending in second 21 is stamped and
        // listed as 20, so the listed time is the rounded one and not the file's own.
        const DosStamp stamp = DosStampOf(c.mtime);
        EXPECT_EQ(stamp.dosDateTime, c.dos) << c.mtime;
        EXPECT_EQ(stamp.listedTime, c.listed) << c.mtime;
    }
}

TEST(DosStamp, TheLauncherFindsTheListedTimeInEveryZone)
{
    // What the launcher gives the unpacked file (the reader's DOS time conversion), and
    // the value its comparison takes from that file, against the entry line's time.
    const std::int64_t moments[] = {UtcSeconds(2021, 1, 15, 12, 0, 0), UtcSeconds(2021, 7, 15, 12, 0, 1),
                                    UtcSeconds(1980, 1, 2), UtcSeconds(2099, 12, 31, 23, 59, 58)};
    // POSIX zone names count westward, so KST-9 lies nine hours east of UTC. EST5EDT adds daylight
    // saving, which the July moment falls into and the January one does not.
    for (const char* zone : {"UTC0", "KST-9", "EST5EDT"}) {
        const ScopedTimeZone inZone(zone);
        for (const std::int64_t moment : moments) {
            const DosStamp stamp = DosStampOf(moment);
            // The DOS fields are taken as local time here, so the resulting moment differs from
            // zone to zone. Under KST-9 a stamp of 12:00 becomes 03:00 UTC, and reading its local
            // fields as UTC brings back the listed 12:00.
            const std::int64_t unpacked = DosDateTimeToTime(stamp.dosDateTime).GetTime();
            EXPECT_EQ(LocalFieldsReadAsUtc(unpacked), stamp.listedTime) << zone << " " << moment;
            EXPECT_TRUE(FileTimeMatchesListed(unpacked, stamp.listedTime)) << zone << " " << moment;
        }
    }
}

TEST(ZipWriter, TheLaunchersReaderUnpacksEveryArchive)
{
    // `deflated` is the method the writer must choose: text shrinks and is deflated, while empty,
    // tiny and random content is stored. The sizes of 65536 and twice that end exactly on a piece
    // boundary.
    const struct {
        const char* what;
        std::string content;
        bool deflated;
    } cases[] = {
        {"empty", "", false},
        {"one byte", "x", false},
        {"text", Repeated(200000), true},
        {"two pieces of text", Repeated(2 * 65536), true},
        {"random", Random(100000), false},
        {"random, one piece", Random(65536), false},
    };
    ScratchFolder scratch;
    ZipWriter writer;  // one writer for all: nothing of one archive may reach the next
    for (const auto& c : cases) {
        const std::string source = scratch.Put("source.bin", c.content);
        const std::string archive = scratch.Path() + "/out.zip";
        const std::uint32_t stamp = Dos(2023, 11, 14, 22, 13, 20);
        std::uint64_t reported = 0;
        // The attributes 0x21 are archive (0x20) plus read-only (0x01). The callback gets the
        // number of bytes handled since its last call, so the sum must come to the whole content,
        // and to 0 for the empty file.
        const ArchiveFacts facts = writer.Write({source, static_cast<std::uint32_t>(c.content.size()),
                                                 "\xC7\xD1\xB1\xDB.txt", stamp, 0x21},
                                                archive, [&](std::uint32_t n) { reported += n; });
        EXPECT_EQ(reported, c.content.size()) << c.what;
        EXPECT_EQ(facts.deflated, c.deflated) << c.what;
        const auto bytes = ReadWhole(archive);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(facts.archiveSize, bytes->size()) << c.what;
        // A stored archive has a fixed overhead: 30 bytes of local header, 46 of central directory
        // entry, 22 of end record, and the 8-byte name twice. One byte of content therefore makes
        // 1 + 98 + 16 = 115 bytes.
        if (!c.deflated)
            EXPECT_EQ(facts.archiveSize, c.content.size() + 30 + 46 + 22 + 2 * 8) << c.what;

        CUnzipFile zip(archive);
        zip.FirstEntry();
        ZipEntryInfo info;
        char name[16] = {};
        zip.GetEntryInfo(&info, name, sizeof name);
        EXPECT_STREQ(name, "\xC7\xD1\xB1\xDB.txt");
        EXPECT_EQ(info.method, c.deflated ? 8u : 0u) << c.what;
        EXPECT_EQ(info.dosDateTime, stamp);
        EXPECT_EQ(info.externalAttributes, 0x21u);
        EXPECT_EQ(info.uncompressedSize, c.content.size());
        EXPECT_EQ(info.crc, facts.crc);
        zip.OpenEntry();
        std::string unpacked;
        std::vector<char> piece(16384);
        // A read shorter than the piece ends the loop. Content of 65536 bytes fills four pieces
        // exactly, so a fifth read returning 0 is what stops it.
        for (int n = 16384; n == 16384;) {
            n = zip.ReadEntry(piece.data(), 16384);
            unpacked.append(piece.data(), static_cast<std::size_t>(n));
        }
        EXPECT_EQ(unpacked, c.content) << c.what;
        EXPECT_NO_THROW(zip.CloseArchive()) << c.what;  // the CRC test
        EXPECT_FALSE(zip.NextEntry());
    }
}

TEST(ZipWriter, AFileThatNoLongerHasItsListedSizeIsRefused)
{
    ScratchFolder scratch;
    const std::string source = scratch.Put("source.bin", Repeated(1000));
    ZipWriter writer;
    // The source really has 1000 bytes, so the two listed sizes stand for a file that grew and one
    // that shrank after it was listed. The second round also reuses a writer whose previous call
    // threw.
    for (const std::uint32_t listed : {999u, 1001u}) {
        try {
            writer.Write({source, listed, "a.txt", 0, 0x20}, scratch.Path() + "/out.zip", nullptr);
            // Reached only when Write returns normally, which would mean the wrong size was
            // accepted.
            ADD_FAILURE() << listed;
        } catch (const PublishError& e) {
            EXPECT_NE(std::string(e.what()).find("changed while it was being published"), std::string::npos);
        }
    }
}
