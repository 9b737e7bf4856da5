// GetEntryInfo: the central record's fields, and the name, extra-field and comment buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "common/zip/CUnzipFile.h"
#include "tests/unit/common/zip/ZipTestSupport.h"

namespace {

constexpr int kNone = -1;     // no buffer given
constexpr char kUntouched = '#';

struct BufferCase {
    std::uint32_t entry;
    int nameSize, extraSize, commentSize;
    std::string name, extra, comment; // the buffers' first bytes afterwards; the rest stays '#'
};

std::string Filled(std::string start)
{
    start.resize(32, kUntouched);
    return start;
}

} // namespace

// buffers.zip, entry 0: name "folder/first.txt", extra 01 02 03 04 05, comment "first comment";
// entry 1: name "second.bin", no extra field, comment "2nd".
TEST(EntryInfo, BuffersReceiveWhatFitsAndTextsATerminatorWhenThereIsRoom)
{
    using namespace std::string_literals;
    const BufferCase cases[] = {
        {0, 16, kNone, kNone, "folder/first.txt", "", ""},          // exactly nameLength: unterminated
        {0, 17, kNone, kNone, "folder/first.txt\0"s, "", ""},       // nameLength + 1: terminated
        {0, 6, kNone, kNone, "folder", "", ""},
        {0, 0, kNone, kNone, "", "", ""},
        {0, kNone, 5, kNone, "", "\1\2\3\4\5", ""},                 // extra after a name not read
        {0, kNone, 3, kNone, "", "\1\2\3", ""},
        {0, kNone, 9, kNone, "", "\1\2\3\4\5", ""},                 // an extra field is never terminated
        {0, kNone, kNone, 14, "", "", "first comment\0"s},
        {0, kNone, kNone, 13, "", "", "first comment"},
        {0, 6, 2, 5, "folder", "\1\2", "first"},                     // each part found past the others' rest
        {0, 32, 32, 32, "folder/first.txt\0"s, "\1\2\3\4\5", "first comment\0"s},
        {1, 32, 4, 4, "second.bin\0"s, "", "2nd\0"s},
    };
    CUnzipFile reader(FixturePath("crafted/buffers.zip"));
    for (const BufferCase& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " sizes " + std::to_string(c.nameSize) + "/" +
                     std::to_string(c.extraSize) + "/" + std::to_string(c.commentSize));
        GoToEntry(reader, c.entry);
        std::string name = Filled(""), extra = Filled(""), comment = Filled("");
        auto given = [](std::string& buffer, int size) { return size == kNone ? nullptr : buffer.data(); };
        auto sizeOf = [](int size) { return size == kNone ? 0u : static_cast<std::uint32_t>(size); };
        reader.GetEntryInfo(nullptr, given(name, c.nameSize), sizeOf(c.nameSize),
                            given(extra, c.extraSize), sizeOf(c.extraSize),
                            given(comment, c.commentSize), sizeOf(c.commentSize));
        EXPECT_EQ(name, Filled(c.name));
        EXPECT_EQ(extra, Filled(c.extra));
        EXPECT_EQ(comment, Filled(c.comment));
    }
}

TEST(EntryInfo, FieldsOfTheCentralRecord)
{
    const ScopedTimeZone zone("UTC0");
    CUnzipFile reader(FixturePath("crafted/buffers.zip"));
    ZipEntryInfo info;
    reader.GetEntryInfo(&info);
    EXPECT_EQ(info.versionMadeBy, 20u);
    EXPECT_EQ(info.versionNeeded, 20u);
    EXPECT_EQ(info.method, 8u);
    EXPECT_EQ(info.dosDateTime, 0x52CF6DACu); // date in the high half, time in the low half
    EXPECT_EQ(info.modified.GetTime(), UtcSeconds(2021, 6, 15, 13, 45, 24));
    EXPECT_EQ(info.crc, Crc32("first\n"));
    EXPECT_EQ(info.uncompressedSize, 6u);
    EXPECT_EQ(info.nameLength, 16u);
    EXPECT_EQ(info.extraLength, 5u);
    EXPECT_EQ(info.commentLength, 13u);
    EXPECT_EQ(info.externalAttributes, 0x20u);

    ASSERT_TRUE(reader.NextEntry());
    reader.GetEntryInfo(&info);
    EXPECT_EQ(info.method, 0u);
    EXPECT_EQ(info.nameLength, 10u);
    EXPECT_EQ(info.extraLength, 0u);
    EXPECT_EQ(info.commentLength, 3u);
}
