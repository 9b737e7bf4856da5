// The Paint Shop Pro reader over the files make_psp_fixtures.py makes: what it accepts is
// read pixel for pixel; what it refuses gets its code without any pixel memory asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/ui/skin/PspReader.h"
#include "tests/support/TestFiles.h"
#include "tests/unit/launcher/ui/skin/PixelSink.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(KVL_PSP_FIXTURES) + "/" + name; }

struct Case {
    const char* file;
    int result;
    const char* pixels;   // the .bgra file of the expected memory, for a picture read
};

const Case kCases[] = {
    {"good", kPspOk, "good"},
    {"version_4", kPspOk, "good"},
    {"channels_reordered", kPspOk, "good"},
    {"foreign_blocks", kPspOk, "good"},
    {"short_last_channel", kPspOk, "short_last_channel"},
    {"two_layers", kPspUnsupported, nullptr},
    {"compressed", kPspUnsupported, nullptr},
    {"bit_depth_8", kPspUnsupported, nullptr},
    {"two_planes", kPspUnsupported, nullptr},
    {"three_channels", kPspUnsupported, nullptr},
    {"channel_type_4", kPspUnsupported, nullptr},
    {"width_0", kPspUnsupported, nullptr},
    {"height_negative", kPspUnsupported, nullptr},
    {"too_large", kPspUnsupported, nullptr},
    {"overflow", kPspUnsupported, nullptr},
    {"signature", kPspBadSignature, nullptr},
    {"not_psp", kPspBadSignature, nullptr},
    {"empty", kPspBadSignature, nullptr},
    {"version_3", kPspOldVersion, nullptr},
    {"length_backwards", kPspBadStructure, nullptr},
    {"length_past_end", kPspBadStructure, nullptr},
    {"attributes_short", kPspBadStructure, nullptr},
    {"no_layer_bank", kPspBadStructure, nullptr},
    {"wrong_attributes_id", kPspBadStructure, nullptr},
    {"wrong_layer_id", kPspBadStructure, nullptr},
    {"wrong_marker", kPspBadStructure, nullptr},
    {"layer_chunk_short", kPspBadStructure, nullptr},
    {"channel_chunk_short", kPspBadStructure, nullptr},
    {"short_second_channel", kPspBadStructure, nullptr},
};

class PspReaderTable : public ::testing::TestWithParam<Case> {};

TEST_P(PspReaderTable, ReadsOrRefusesTheFile)
{
    const Case& c = GetParam();
    RecordingSink sink;
    EXPECT_EQ(ReadPspPixels(Fixture(std::string(c.file) + ".psp"), sink), c.result);
    if (c.pixels == nullptr) {
        EXPECT_EQ(sink.calls, 0) << "pixel memory asked for a file that is refused";
        return;
    }
    ASSERT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.width, 5);
    EXPECT_EQ(sink.height, 3);
    const auto expected = ReadWhole(Fixture(std::string(c.pixels) + ".bgra"));
    ASSERT_TRUE(expected);
    EXPECT_EQ(sink.Bytes(), *expected);
}

INSTANTIATE_TEST_SUITE_P(Files, PspReaderTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.file); });

TEST(PspReader, TheTopRowOfThePictureIsTheLastRowInMemory)
{
    RecordingSink sink;
    ASSERT_EQ(ReadPspPixels(Fixture("good.psp"), sink), kPspOk);
    // Top-left pixel of the picture: red 10, green 20, blue 200, alpha 60.
    const std::size_t lastRow = 2 * 5 * 4;
    EXPECT_EQ(sink.pixels[lastRow + 0], 200);
    EXPECT_EQ(sink.pixels[lastRow + 1], 20);
    EXPECT_EQ(sink.pixels[lastRow + 2], 10);
    EXPECT_EQ(sink.pixels[lastRow + 3], 60);
}

TEST(PspReader, AFileThatCannotBeOpenedIsMinus1000)
{
    RecordingSink sink;
    EXPECT_EQ(ReadPspPixels(Fixture("no such file.psp"), sink), kPspCannotOpen);
    EXPECT_EQ(sink.calls, 0);
}

TEST(PspReader, NoPixelMemoryIsABadStructure)
{
    RecordingSink sink;
    sink.refuse = true;
    EXPECT_EQ(ReadPspPixels(Fixture("good.psp"), sink), kPspBadStructure);
}

} // namespace
