// An extracted file takes the entry's last-write time and attributes, the way the
// launcher's apply pass finishes it.
#include <gtest/gtest.h>

#include "framework/system/CFile.h"
#include "framework/system/CTime.h"
#include "common/zip/CUnzipFile.h"
#include "tests/unit/common/zip/FileFacts.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

constexpr std::uint32_t kReadOnly = 0x01;

// Writes the current entry to `path` and finishes it; returns the time span of the finish.
std::pair<std::int64_t, std::int64_t> Extract(CUnzipFile& reader, const ZipEntryInfo& info,
                                              const std::string& path)
{
    RemoveTestFile(path);
    CFile output(path, CFile::modeCreate | CFile::modeWrite);
    reader.OpenEntry();
    const std::string content = ReadToEnd(reader);
    output.Write(content.data(), static_cast<unsigned>(content.size()));
    const std::int64_t before = CTime::Now().GetTime();
    reader.ApplyEntryStatus(output, info);
    const std::int64_t after = CTime::Now().GetTime();
    EXPECT_FALSE(output.IsOpen());
    return {before, after};
}

} // namespace

TEST(ApplyEntryStatus, ExtractedFilesCarryTheEntrysTimeAndAttributes)
{
    const ScopedTimeZone zone("UTC0");
    MakeTestFolder("extracted");
    for (const TableRow& row : ReadTable(FixturePath("tools.tsv"))) {
        if (row.at("source") == "-")
            continue;
        SCOPED_TRACE(row.at("archive") + " entry " + row.at("name"));
        CUnzipFile reader(FixturePath(row.at("archive")));
        GoToEntry(reader, ToUInt32(row.at("index")));
        ZipEntryInfo info;
        reader.GetEntryInfo(&info);
        const std::string path = "extracted/entry.out";
        const auto [before, after] = Extract(reader, info, path);

        const FileFacts facts = ReadFileFacts(path);
        EXPECT_EQ(facts.lastWrite, std::stoll(row.at("modified")));
        EXPECT_GE(facts.lastAccess, before);
        EXPECT_LE(facts.lastAccess, after + 1);
        if (facts.creation) {
            EXPECT_GE(*facts.creation, before - 1);
            EXPECT_LE(*facts.creation, after + 1);
        }
        EXPECT_EQ(facts.readOnly, (info.externalAttributes & kReadOnly) != 0);
        EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(FixturePath(row.at("source"))));
        reader.CloseArchive();
        RemoveTestFile(path);
    }
}

// Attributes as stored: those that the system keeps come back. (The host keeps only
// read-only, as its write permissions.)
TEST(ApplyEntryStatus, WindowsAttributesAsStored)
{
    MakeTestFolder("extracted");
    CUnzipFile reader(FixturePath("crafted/attributes.zip"));
    do {
        ZipEntryInfo info;
        reader.GetEntryInfo(&info);
        SCOPED_TRACE("attributes " + std::to_string(info.externalAttributes));
        const std::string path = "extracted/attributes.out";
        Extract(reader, info, path);
        const FileFacts facts = ReadFileFacts(path);
        EXPECT_EQ(facts.readOnly, (info.externalAttributes & kReadOnly) != 0);
        if (facts.attributes) {
            // Read-only, hidden, system. (Wine reports every file as to be archived.)
            constexpr std::uint32_t kKept = 0x01 | 0x02 | 0x04;
            EXPECT_EQ(*facts.attributes & kKept, info.externalAttributes & kKept);
        }
        RemoveTestFile(path);
    } while (reader.NextEntry());
}
