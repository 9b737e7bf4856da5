// The off-screen context on a memory bitmap as its target: what it buffers, and that its
// one copy back touches nothing outside the area it covers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "framework/system/WinHandles.h"
#include "launcher/ui/controls/CMemDCex.h"
#include "tests/unit/launcher/ui/controls/Pixels.h"

namespace {

constexpr int kSize = 40;
const gradient::Colour kBefore = gradient::Rgb(10, 20, 30);
const gradient::Colour kDrawn = gradient::Rgb(200, 100, 50);

// The rectangle reaches past the 40 by 40 picture on every side, so only the bounds or clip of
// `dc` limit what is filled.
void FillAll(HDC dc, gradient::Colour colour)
{
    CDC target(dc);
    target.FillSolidRect(RECT{-100, -100, 100, 100}, colour);
}

int CountOf(const PixelPicture& picture, gradient::Colour colour, RECT* where)
{
    int count = 0;
    // The box starts inside out so that the first match sets all four edges. Right and bottom are
    // exclusive: a single match at (5, 8) gives {5, 8, 6, 9}, and no match leaves {40, 40, 0, 0}.
    RECT box{kSize, kSize, 0, 0};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (picture.At(x, y) == colour) {
                ++count;
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
            }
    *where = box;
    return count;
}

TEST(MemDC, AGivenAreaIsBufferedAndCopiedBackAlone)
{
    PixelPicture picture(kSize, kSize);
    FillAll(picture.Dc(), kBefore);
    CDC target(picture.Dc());
    const RECT area{5, 8, 25, 20};
    {
        // The inner scope matters: the copy back comes when `memory` is destroyed, so the checks
        // on the result stand after the closing brace.
        CMemDCex memory(target, &area);
        EXPECT_TRUE(memory.IsBuffering());
        // Drawn far beyond the area, in the target's coordinates.
        FillAll(memory.GetSafeHdc(), kDrawn);
        // Nothing reaches the target before the end.
        EXPECT_EQ(picture.At(10, 10), kBefore);
    }
    RECT drawn{};
    // 25 - 5 = 20 columns by 20 - 8 = 12 rows. The count together with the equal box proves that
    // the area is filled without holes and that nothing outside it changed.
    EXPECT_EQ(CountOf(picture, kDrawn, &drawn), 20 * 12);
    EXPECT_TRUE(::EqualRect(&drawn, &area));
}

TEST(MemDC, WithoutAnAreaTheTargetsClipBoxIsBuffered)
{
    PixelPicture picture(kSize, kSize);
    FillAll(picture.Dc(), kBefore);
    // SelectClipRgn works on a copy of the region, so `clip` keeps ownership of its own handle.
    ScopedRegion clip(::CreateRectRgn(3, 4, 13, 30));
    ::SelectClipRgn(picture.Dc(), clip.Get());
    CDC target(picture.Dc());
    {
        CMemDCex memory(target);
        const RECT expected{3, 4, 13, 30};
        EXPECT_TRUE(::EqualRect(&memory.Area(), &expected));
        FillAll(memory.GetSafeHdc(), kDrawn);
    }
    ::SelectClipRgn(picture.Dc(), nullptr);
    RECT drawn{};
    // 13 - 3 = 10 columns by 30 - 4 = 26 rows, the size of the clip box.
    EXPECT_EQ(CountOf(picture, kDrawn, &drawn), 10 * 26);
}

TEST(MemDC, WithTheBackgroundFlagTheBufferStartsWithTheTargetsPixels)
{
    PixelPicture picture(kSize, kSize);
    FillAll(picture.Dc(), kBefore);
    CDC target(picture.Dc());
    const RECT area{0, 0, 20, 20};
    {
        CMemDCex memory(target, &area, true);
        // Only the left half is drawn; the copy back covers all 20 columns, so the pixel at (15,
        // 5) keeps kBefore only if the buffer began with it.
        CDC(memory.GetSafeHdc()).FillSolidRect(RECT{0, 0, 10, 20}, kDrawn);
    }
    EXPECT_EQ(picture.At(5, 5), kDrawn);
    EXPECT_EQ(picture.At(15, 5), kBefore);
}

} // namespace
