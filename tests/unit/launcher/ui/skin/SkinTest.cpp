// The skin on the real platform under Wine: the Paint Shop Pro reader's DIB section,
// premultiplication, imgdecoder.dll decoding through the imaging component, and the
// loader on a real window with the real library underneath.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/AfxMessageBox.h"
#include "framework/system/WinHandles.h"
#include "imgdecoder/ImgDecoder.h"
#include "launcher/ui/skin/LoadSkin.h"
#include "launcher/ui/skin/PremultiplyAlpha.h"
#include "launcher/ui/skin/ReadPspImage.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kSkinWidth = 680;
constexpr int kSkinHeight = 384;

std::string Fixture(const std::string& name) { return std::string(KVL_PSP_FIXTURES) + "/" + name; }
std::string Art(const std::string& name) { return std::string(KVL_SKIN_ART) + "/" + name; }

BITMAP Describe(HBITMAP bitmap)
{
    BITMAP description{};
    ::GetObjectW(bitmap, sizeof description, &description);
    return description;
}

std::string PixelBytes(HBITMAP bitmap, const void* bits)
{
    const BITMAP d = Describe(bitmap);
    return std::string(static_cast<const char*>(bits), static_cast<std::size_t>(d.bmWidthBytes) * d.bmHeight);
}

// ---------------------------------------------------------------------------------------
// The reader's DIB section

TEST(ReadPspImage, GivesABottomUp32BitSectionHoldingThePicture)
{
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    void* bits = nullptr;
    ASSERT_EQ(ReadPspImage(Fixture("good.psp").c_str(), &bitmap, &bits), kPspOk);
    ScopedBitmap owned(bitmap);
    const BITMAP d = Describe(bitmap);
    EXPECT_EQ(d.bmBitsPixel, 32);
    EXPECT_EQ(d.bmWidth, 5);
    EXPECT_EQ(d.bmHeight, 3);
    DIBSECTION section{};
    ASSERT_EQ(::GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_GT(section.dsBmih.biHeight, 0) << "rows must run bottom-up";
    EXPECT_EQ(PixelBytes(bitmap, bits), ReadWhole(Fixture("good.bgra")).value());
}

TEST(ReadPspImage, LeavesNothingBehindOnFailure)
{
    for (const char* file : {"two_layers.psp", "short_second_channel.psp", "missing.psp"}) {
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
        void* bits = nullptr;
        EXPECT_NE(ReadPspImage(Fixture(file).c_str(), &bitmap, &bits), kPspOk) << file;
        EXPECT_EQ(bitmap, nullptr) << file;
    }
}

// ---------------------------------------------------------------------------------------
// Premultiplication

struct Pixel {
    std::uint8_t b, g, r, a;
    bool operator==(const Pixel&) const = default;
};

TEST(PremultiplyAlpha, ScalesEachColourByAlphaAndKeepsAlpha)
{
    const struct {
        Pixel before, after;
    } cases[] = {
        {{50, 100, 200, 128}, {25, 50, 100, 128}},   // RGB(200, 100, 50) at half alpha
        {{90, 180, 255, 0}, {0, 0, 0, 0}},           // transparent: black
        {{1, 2, 3, 255}, {1, 2, 3, 255}},            // opaque: unchanged
        {{255, 255, 255, 1}, {1, 1, 1, 1}},
        {{254, 10, 3, 254}, {253, 9, 2, 254}},       // truncated, not rounded
    };
    constexpr int count = static_cast<int>(std::size(cases));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), count, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    ScopedBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bitmap);
    auto* pixels = static_cast<Pixel*>(bits);
    for (int i = 0; i < count; ++i)
        pixels[i] = cases[i].before;
    PremultiplyAlpha(bitmap.Get(), bits);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(pixels[i], cases[i].after) << "case " << i;
}

// ---------------------------------------------------------------------------------------
// imgdecoder.dll

struct Decoded {
    int result = -1;
    ImgHandle image = 0;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

Decoded DecodeWithLibrary(const std::string& file)
{
    ImgHandle decoder = 0;
    ImgNewDecoder(&decoder);
    Decoded d;
    d.result = ImgNewDIBFromFile(decoder, file.c_str(), &d.image);
    if (d.result == 0)
        ImgGetHandle(d.image, &d.bitmap, &d.bits);
    return d;
}

TEST(ImgDecoder, DecodesTheSkinTo32BitsWithStraightAlpha)
{
    const Decoded png = DecodeWithLibrary(Art("main2.dat"));
    ASSERT_EQ(png.result, 0);
    const BITMAP d = Describe(png.bitmap);
    EXPECT_EQ(d.bmBitsPixel, 32);
    EXPECT_EQ(d.bmWidth, kSkinWidth);
    EXPECT_EQ(d.bmHeight, kSkinHeight);

    // The Paint Shop Pro copy holds the same pixels; the two decoders must agree byte for byte.
    HBITMAP psp = nullptr;
    void* pspBits = nullptr;
    ASSERT_EQ(ReadPspImage(Art("main2.psp").c_str(), &psp, &pspBits), kPspOk);
    ScopedBitmap pspOwned(psp);
    const std::string pixels = PixelBytes(png.bitmap, png.bits);
    EXPECT_TRUE(pixels == PixelBytes(psp, pspBits)) << "the library and the reader disagree";

    // Straight alpha: the soft edges keep colours brighter than their alpha allows once premultiplied.
    bool straight = false;
    for (std::size_t i = 0; i + 3 < pixels.size() && !straight; i += 4) {
        const auto a = static_cast<std::uint8_t>(pixels[i + 3]);
        straight = a > 0 && a < 255 && static_cast<std::uint8_t>(pixels[i + 2]) > a;
    }
    EXPECT_TRUE(straight);
    EXPECT_EQ(ImgDeleteDIBSection(png.image), 0);
}

TEST(ImgDecoder, GivesSmallPicturesPixelForPixel)
{
    const Decoded small = DecodeWithLibrary(Fixture("small.png"));
    ASSERT_EQ(small.result, 0);
    EXPECT_EQ(PixelBytes(small.bitmap, small.bits), ReadWhole(Fixture("good.bgra")).value());
    ImgDeleteDIBSection(small.image);

    const Decoded opaque = DecodeWithLibrary(Fixture("opaque.png"));
    ASSERT_EQ(opaque.result, 0);
    EXPECT_EQ(Describe(opaque.bitmap).bmBitsPixel, 24);
    ImgDeleteDIBSection(opaque.image);
}

TEST(ImgDecoder, FailsOnWhatItCannotDecode)
{
    for (const char* file : {"good.psp", "huge.png", "empty.psp", "missing.png"}) {
        const Decoded d = DecodeWithLibrary(Fixture(file));
        EXPECT_NE(d.result, 0) << file;
        EXPECT_EQ(d.image, 0u) << file;
    }
}

TEST(ImgDecoder, RefusesHandlesItDidNotGive)
{
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_NE(ImgGetHandle(0xBAD, &bitmap, &bits), 0);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_NE(ImgDeleteDIBSection(0xBAD), 0);
    ImgHandle image = 1;
    EXPECT_NE(ImgNewDIBFromFile(0xBAD, Fixture("small.png").c_str(), &image), 0);
    EXPECT_EQ(image, 0u);

    const Decoded once = DecodeWithLibrary(Fixture("small.png"));
    ASSERT_EQ(once.result, 0);
    EXPECT_EQ(ImgDeleteDIBSection(once.image), 0);
    EXPECT_NE(ImgDeleteDIBSection(once.image), 0) << "a released image is gone";
}

// ---------------------------------------------------------------------------------------
// The loader

// The library's calls on their way to the real library, counted.
int g_deletes = 0;
int __stdcall CountedDelete(ImgHandle image)
{
    ++g_deletes;
    return ImgDeleteDIBSection(image);
}
const ImageDecoderCalls kCounted{ImgNewDecoder, ImgNewDIBFromFile, ImgGetHandle, CountedDelete};

struct LoadCase {
    const char* what;
    std::string file;
    bool layered;   // else the window stays as it was and the player is told
    int deletes;
};

class LoadSkinCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSkinCases, SkinsTheWindowOrSaysWhy)
{
    const LoadCase& c = GetParam();
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 40, 30, 100, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_deletes = 0;
    MessageBoxRecorder::Start();
    LoadSkin(c.file.c_str(), window, kCounted);
    MessageBoxRecorder::Stop();

    RECT place{};
    ::GetWindowRect(window, &place);
    const bool layered = (::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    EXPECT_EQ(layered, c.layered);
    EXPECT_EQ(g_deletes, c.deletes);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.top, 30);
    if (c.layered) {
        EXPECT_EQ(place.right - place.left, kSkinWidth);
        EXPECT_EQ(place.bottom - place.top, kSkinHeight);
        EXPECT_TRUE(MessageBoxRecorder::Texts().empty());
    } else {
        EXPECT_EQ(place.right - place.left, 100);
        EXPECT_EQ(MessageBoxRecorder::Texts(), std::vector<std::string>{"Error while Loading Image"});
    }
    ::DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSkinCases,
                         ::testing::Values(LoadCase{"skin_png", Art("main2.dat"), true, 0},
                                           LoadCase{"skin_psp_fallback", Art("main2.psp"), true, 0},
                                           LoadCase{"image_24_bits", Fixture("opaque.png"), false, 1},
                                           LoadCase{"neither_decodes", Fixture("two_layers.psp"), false, 0},
                                           LoadCase{"missing", Fixture("missing.dat"), false, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
