// The bar's geometry alone, laid onto a plain pixel grid the way the bar's paint lays it
// onto a device: background everywhere, then the steps of the inner rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "launcher/ui/controls/GradientGeometry.h"
#include "tests/unit/launcher/ui/controls/GradientCases.h"

namespace {

using gradient::AxisSpan;
using gradient::Colour;

struct Grid {
    int width;
    int height;
    std::vector<Colour> pixels;
    Colour At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    void Fill(int left, int top, int right, int bottom, Colour colour)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[static_cast<size_t>(y * width + x)] = colour;
    }
};

Grid Lay(const gradient_cases::Case& c)
{
    Grid grid{c.width, c.height, std::vector<Colour>(static_cast<size_t>(c.width * c.height), c.background)};
    const std::vector<Colour> colours = c.setBarColour ? std::vector<Colour>{*c.setBarColour, *c.setBarColour} : c.colours;
    const int innerLeft = c.margin;
    const int length = c.width - 2 * c.margin;
    const auto end = gradient::BarEnd(c.position, c.lower, c.upper, length);
    if (!end)
        return grid;
    gradient::ForEachSegment(AxisSpan{0, length}, AxisSpan{0, *end}, colours.data(), colours.size(),
                             [&](AxisSpan segment, AxisSpan visible, Colour c1, Colour c2) {
                                 gradient::ForEachStep(segment, visible, c1, c2, false, [&](AxisSpan step, Colour colour) {
                                     grid.Fill(innerLeft + step.left, c.margin, innerLeft + step.right,
                                               c.height - c.margin, colour);
                                 });
                             });
    return grid;
}

TEST(GradientGeometry, CasesOfTheBarsPicture)
{
    std::vector<std::string> failures;
    for (const auto& c : gradient_cases::Cases()) {
        const Grid grid = Lay(c);
        gradient_cases::ExpectPicture(c, [&](int x, int y) { return grid.At(x, y); }, failures);
    }
    for (const auto& f : failures)
        ADD_FAILURE() << f;
}

TEST(GradientGeometry, EdgesOfTheStepRules)
{
    // A segment narrower than its colour difference: one step per pixel.
    EXPECT_EQ(gradient::RampStepCount(10, gradient::Rgb(0, 0, 0), gradient::Rgb(255, 0, 0), false), 10);
    // A segment of width 0: one step, which covers nothing.
    EXPECT_EQ(gradient::RampStepCount(0, gradient::Rgb(0, 0, 0), gradient::Rgb(255, 0, 0), false), 1);
    // Fewer than 8 bits per pixel: one flat colour.
    EXPECT_EQ(gradient::RampStepCount(417, gradient::Rgb(192, 1, 1), gradient::Rgb(255, 81, 81), true), 1);
    // A position outside the range shows only the background.
    EXPECT_FALSE(gradient::BarEnd(101, 0, 100, 417));
    EXPECT_FALSE(gradient::BarEnd(-1, 0, 100, 417));
    EXPECT_EQ(gradient::BarEnd(50, 0, 100, 417), 208);
}

} // namespace
