// The reader against the Paint Shop Pro images of other projects' test suites (the shared
// corpus and its INDEX.md). None of the sixteen originals is an uncompressed single-layer
// file of version 4 or later, so each is refused; skipped where the corpus is absent
// (failed in a CI run).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "launcher/ui/skin/PspReader.h"
#include "tests/support/ReferenceCorpus.h"
#include "tests/support/TestFiles.h"
#include "tests/unit/launcher/ui/skin/PixelSink.h"

namespace {

struct CorpusFile {
    const char* path;
    int result;
};

const CorpusFile kCorpus[] = {
    // Version 3 files: refused at the header, whatever their compression.
    {"devil/PSP_Uncompressed.psp", kPspOldVersion},
    {"devil/PSP_RLE.psp", kPspOldVersion},
    {"devil/PSP_LZ77.psp", kPspOldVersion},
    // Version 10, one layer, LZ77.
    {"exiftool/PSP.psp", kPspUnsupported},
    // Version 8, LZ77 and many layers.
    {"dss/DeepSkyStackerLive_Images_Buttons.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Buttons_AllButtons.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Calibration.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_CalibrationInterpolation.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Icon_Icone.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Icon_Icone_DSS.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Icon_ImageList.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Icon_Logo.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_Mosaique.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_res_CurveMethods.pspimage", kPspUnsupported},
    {"dss/DeepSkyStacker_res_MaskStarShapes.pspimage", kPspUnsupported},
    {"dss/Help_images_DrizzleTheory.pspimage", kPspUnsupported},
    // The derived uncompressed single-layer file, which INDEX.md calls in scope, is not a
    // picture of this reader's: its layer holds a sub-block (id 33) where the layer
    // bitmap chunk belongs, and its bitmap has three channels without a transparency mask.
    // Read as the bitmap chunk, the sub-block's header gives a chunk size of 0x4B427E,
    // far past the end of the file.
    {"derived/exiftool-PSP-v10-uncompressed-1layer-24bit.psp", kPspBadStructure},
};

class PspCorpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(PspCorpus, IsRefused)
{
    KVL_NEED_CORPUS(!std::string(KVL_PSP_CORPUS).empty(), "the shared corpus");
    const CorpusFile& file = GetParam();
    const std::string path = std::string(KVL_PSP_CORPUS) + "/" + file.path;
    ASSERT_TRUE(Exists(path)) << path;
    RecordingSink sink;
    EXPECT_EQ(ReadPspPixels(path, sink), file.result);
    EXPECT_EQ(sink.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, PspCorpus, ::testing::ValuesIn(kCorpus), [](const auto& info) {
    std::string name = info.param.path;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
