// Archives with one fault each: where reading stops and with which cause
// (the table is crafted.tsv, written beside the archives by make_zip_fixtures.py).
#include <gtest/gtest.h>

#include "common/zip/CUnzipFile.h"
#include "common/zip/CZipException.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

struct Outcome {
    std::string stage = "none";   // open, entry, read, close or none
    int cause = 0;
    std::string path;             // the archive that the exception names
    std::string content;
};

// The first entry, read as the launcher reads it.
Outcome ReadFirstEntry(const std::string& archive)
{
    Outcome outcome;
    const char* stage = "open";
    try {
        CUnzipFile reader(archive);
        stage = "entry";
        reader.OpenEntry();
        stage = "read";
        outcome.content = ReadToEnd(reader);
        stage = "close";
        reader.CloseEntry();
    } catch (const CZipException& e) {
        outcome.stage = stage;
        outcome.cause = e.m_cause;
        outcome.path = e.m_strArchivePath;
    }
    return outcome;
}

} // namespace

TEST(CraftedArchives, EachFaultStopsAtItsStageWithItsCause)
{
    const std::vector<TableRow> rows = ReadTable(FixturePath("crafted.tsv"));
    ASSERT_FALSE(rows.empty());
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.at("archive"));
        const std::string archive = FixturePath(row.at("archive"));
        const Outcome outcome = ReadFirstEntry(archive);
        EXPECT_EQ(outcome.stage, row.at("stage"));
        EXPECT_EQ(CauseName(outcome.cause), row.at("cause"));
        if (outcome.stage != "none") {
            EXPECT_EQ(outcome.path, archive);
        }
        if (row.at("content") != "-") {
            EXPECT_EQ(outcome.content, ReadFileBytes(FixturePath(row.at("content"))));
        }
    }
}

// Part of an entry whose bytes do not match its CRC: closing early tests nothing.
TEST(CraftedArchives, EarlyCloseSkipsTheCrcTest)
{
    for (const char* archive : {"crafted/crc-mismatch.zip", "crafted/crc-mismatch-stored.zip"}) {
        SCOPED_TRACE(archive);
        CUnzipFile reader(FixturePath(archive));
        reader.OpenEntry();
        char buffer[100];
        ASSERT_EQ(reader.ReadEntry(buffer, sizeof buffer), 100);
        EXPECT_NO_THROW(reader.CloseEntry());
        EXPECT_NO_THROW(reader.CloseArchive());
        EXPECT_FALSE(reader.HasOpenArchive());
    }
}

// After a failed CRC test the entry stays open: every later close reports it again,
// and the archive stays open until the reader goes.
TEST(CraftedArchives, CrcMismatchKeepsTheEntryOpen)
{
    CUnzipFile reader(FixturePath("crafted/crc-mismatch.zip"));
    reader.OpenEntry();
    ReadToEnd(reader);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            reader.CloseArchive();
            ADD_FAILURE() << "the CRC test passed";
        } catch (const CZipException& e) {
            EXPECT_EQ(e.m_cause, CZipException::crcMismatch);
        }
        EXPECT_TRUE(reader.HasOpenArchive());
    }
}

// The launcher stops on a short read; an entry of whole buffers ends with a read of 0.
TEST(CraftedArchives, EntryOfWholeBuffersEndsWithAnEmptyRead)
{
    for (const char* archive : {"crafted/three-blocks.zip", "crafted/three-blocks-deflated.zip"}) {
        SCOPED_TRACE(archive);
        CUnzipFile reader(FixturePath(archive));
        reader.OpenEntry();
        std::vector<int> sizes;
        EXPECT_EQ(ReadToEnd(reader, &sizes).size(), 3u * 16384);
        EXPECT_EQ(sizes, (std::vector<int>{16384, 16384, 16384, 0}));
        char byte;
        EXPECT_EQ(reader.ReadEntry(&byte, 1), 0);
        EXPECT_NO_THROW(reader.CloseEntry());
    }
}

// Whatever the compressed data holds, no more than the entry's size comes out.
// A stream that runs on past the entry's size never delivers more than the size: the
// reader finds the excess as the last declared byte goes out, and calls it damaged.
TEST(CraftedArchives, NeverDeliversMoreThanTheEntrysSize)
{
    CUnzipFile reader(FixturePath("crafted/deflate-longer-than-size.zip"));
    reader.OpenEntry();
    char byte = 0;
    int delivered = 0;
    try {
        while (reader.ReadEntry(&byte, 1) == 1)
            ++delivered;
        ADD_FAILURE() << "the excess went unnoticed";
    } catch (const CZipException& e) {
        EXPECT_EQ(e.m_cause, CZipException::badArchive);
    }
    EXPECT_EQ(delivered, 99) << "the 100th byte's read finds the excess";
}

// With a stub in front, every entry is read from the shifted positions, not only the first.
TEST(CraftedArchives, StubInFrontShiftsEveryEntry)
{
    CUnzipFile reader(FixturePath("crafted/stub-in-front.zip"));
    ASSERT_TRUE(reader.NextEntry());
    reader.OpenEntry();
    EXPECT_EQ(ReadToEnd(reader), ReadFileBytes(FixturePath("crafted/three-blocks.content")));
    EXPECT_NO_THROW(reader.CloseEntry());
}
