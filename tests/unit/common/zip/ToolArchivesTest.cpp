// Archives made by the real tools on this machine read back as those tools wrote them.
#include <gtest/gtest.h>

#include "common/zip/CUnzipFile.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

std::vector<TableRow> ToolEntries()
{
    return ReadTable(FixturePath("tools.tsv"));
}

} // namespace

// Every entry: the central record as an independent reader sees it, the content of the
// file that went in, and its time stamp.
TEST(ToolArchives, EveryEntryReadsBackAsWritten)
{
    const ScopedTimeZone zone("UTC0");
    const std::vector<TableRow> rows = ToolEntries();
    ASSERT_FALSE(rows.empty());
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.at("archive") + " entry " + row.at("index") + " " + row.at("name"));
        CUnzipFile reader(FixturePath(row.at("archive")));
        GoToEntry(reader, ToUInt32(row.at("index")));

        ZipEntryInfo info;
        reader.GetEntryInfo(&info);
        std::string name(info.nameLength + 1, '?');
        reader.GetEntryInfo(nullptr, name.data(), info.nameLength + 1);
        EXPECT_EQ(name, row.at("name") + '\0');
        EXPECT_EQ(info.versionMadeBy, ToUInt32(row.at("versionMadeBy")));
        EXPECT_EQ(info.versionNeeded, ToUInt32(row.at("versionNeeded")));
        EXPECT_EQ(info.flags, ToUInt32(row.at("flags")));
        EXPECT_EQ(info.method, ToUInt32(row.at("method")));
        EXPECT_EQ(info.crc, ToUInt32(row.at("crc")));
        EXPECT_EQ(info.compressedSize, ToUInt32(row.at("compressedSize")));
        EXPECT_EQ(info.uncompressedSize, ToUInt32(row.at("uncompressedSize")));
        EXPECT_EQ(info.extraLength, ToUInt32(row.at("extraLength")));
        EXPECT_EQ(info.commentLength, ToUInt32(row.at("commentLength")));
        EXPECT_EQ(info.internalAttributes, ToUInt32(row.at("internalAttributes")));
        EXPECT_EQ(info.externalAttributes, ToUInt32(row.at("externalAttributes")));
        EXPECT_EQ(info.modified.GetTime(), std::stoll(row.at("modified")));

        reader.OpenEntry();
        const std::string content = ReadToEnd(reader);
        reader.CloseEntry();
        const std::string& source = row.at("source");
        EXPECT_EQ(content, source == "-" ? std::string() : ReadFileBytes(FixturePath(source)));
        reader.CloseArchive();
    }
}

// The stamp is the machine's wall clock: nine hours east, the same stamp is nine hours earlier.
TEST(ToolArchives, TimeStampsFollowTheMachinesTimeZone)
{
    const ScopedTimeZone zone("KST-9");
    for (const TableRow& row : ToolEntries()) {
        if (row.at("index") != "0")
            continue;
        SCOPED_TRACE(row.at("archive"));
        CUnzipFile reader(FixturePath(row.at("archive")));
        ZipEntryInfo info;
        reader.GetEntryInfo(&info);
        EXPECT_EQ(info.modified.GetTime(), std::stoll(row.at("modified")) - 9 * 3600);
    }
}

// Walking with NextEntry meets every entry in central-directory order, then stops.
TEST(ToolArchives, NextEntryWalksTheWholeDirectory)
{
    std::map<std::string, std::vector<std::string>> expected;
    for (const TableRow& row : ToolEntries())
        expected[row.at("archive")].push_back(row.at("name"));
    for (const auto& [archive, names] : expected) {
        SCOPED_TRACE(archive);
        CUnzipFile reader(FixturePath(archive));
        std::vector<std::string> seen;
        do {
            ZipEntryInfo info;
            reader.GetEntryInfo(&info);
            std::string name(info.nameLength, '\0');
            reader.GetEntryInfo(nullptr, name.data(), info.nameLength);
            seen.push_back(name);
        } while (reader.NextEntry());
        EXPECT_EQ(seen, names);
        EXPECT_FALSE(reader.NextEntry());
    }
}
