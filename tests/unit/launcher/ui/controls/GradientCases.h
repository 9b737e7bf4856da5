// The progress bar's picture in cases: what the middle row and chosen pixels of a bar
// must show, from the bar's own rules (steps, colours, the bar's end). Shared by the
// geometry test of the host tree and the paint test on the platform's drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher/ui/controls/GradientGeometry.h"

namespace gradient_cases {

using gradient::Colour;
using gradient::Rgb;

struct Probe {
    int x;
    int y;
    Colour colour;
};

struct Case {
    const char* name;
    int width;
    int height;
    std::vector<Colour> colours;        // SetGradientColors(first, second)
    std::optional<Colour> setBarColour; // or PBM_SETBARCOLOR with wParam 0 and this lParam
    Colour background;
    int margin;                         // on all four sides
    int lower;
    int upper;
    int position;
    // Along the middle row: where pixels other than the background show, [left, right)
    // ({0, 0} for none), and how many runs of one colour they make.
    int rampLeft;
    int rampRight;
    int runs;
    std::vector<Probe> probes;
};

inline const Colour kGrey = Rgb(202, 202, 202);
inline const Colour kRed1 = Rgb(192, 1, 1);
inline const Colour kRed2 = Rgb(255, 81, 81);

// The current-file bar of the panel: 417 pixels, 80 steps of 5.2125 pixels, step i
// RGB(192 + trunc(0.7875 i), 1 + i, 1 + i).
inline std::vector<Case> Cases()
{
    return {
        {"worked example at 50: the bar ends inside step 39, at pixel 208", 417, 12, {kRed1, kRed2}, {}, kGrey, 0,
         0, 100, 50, 0, 208, 40,
         {{0, 0, kRed1}, {0, 11, kRed1}, {51, 6, Rgb(199, 10, 10)}, {52, 6, Rgb(199, 11, 11)},
          {207, 6, Rgb(222, 40, 40)}, {208, 6, kGrey}, {416, 6, kGrey}}},
        {"position 0: background only", 417, 12, {kRed1, kRed2}, {}, kGrey, 0, 0, 100, 0, 0, 0, 0,
         {{0, 6, kGrey}, {200, 6, kGrey}}},
        {"position 100: all 80 steps, the last one cut at the right edge", 417, 12, {kRed1, kRed2}, {}, kGrey, 0, 0,
         100, 100, 0, 417, 80, {{410, 6, Rgb(253, 79, 79)}, {411, 6, Rgb(254, 80, 80)}, {416, 6, Rgb(254, 80, 80)}}},
        {"an empty range: background only", 417, 12, {kRed1, kRed2}, {}, kGrey, 0, 50, 50, 50, 0, 0, 0,
         {{0, 6, kGrey}, {416, 6, kGrey}}},
        {"two equal colours: one flat step", 100, 12, {Rgb(0, 128, 0), Rgb(0, 128, 0)}, {}, kGrey, 0, 0, 100, 100, 0,
         100, 1, {{0, 6, Rgb(0, 128, 0)}, {99, 6, Rgb(0, 128, 0)}}},
        {"margins of 2: the background fills them, the ramp starts 2 pixels in", 417, 12, {kRed1, kRed2}, {}, kGrey,
         2, 0, 100, 100, 2, 415, 80,
         {{0, 6, kGrey}, {1, 6, kGrey}, {2, 6, kRed1}, {414, 6, Rgb(254, 80, 80)}, {415, 6, kGrey}, {416, 6, kGrey},
          {100, 0, kGrey}, {100, 1, kGrey}, {100, 10, kGrey}, {100, 11, kGrey}, {2, 2, kRed1}, {2, 9, kRed1}}},
        {"three colours on 300 pixels: two segments of 150, the second from the middle colour", 300, 12,
         {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(100, 200, 0)}, {}, kGrey, 0, 0, 100, 100, 0, 300, 250,
         {{0, 6, Rgb(0, 0, 0)}, {149, 6, Rgb(99, 0, 0)}, {150, 6, Rgb(100, 0, 0)}, {151, 6, Rgb(100, 1, 0)},
          {299, 6, Rgb(100, 198, 0)}}},
        {"the panel's colours on 100 pixels: 80 steps of 1.25 pixels", 100, 12, {kRed1, kRed2}, {}, kGrey, 0, 0, 100,
         100, 0, 100, 80, {{0, 6, kRed1}, {97, 6, Rgb(253, 79, 79)}, {98, 6, Rgb(254, 80, 80)}, {99, 6, Rgb(254, 80, 80)}}},
        {"PBM_SETBARCOLOR with wParam 0: a flat bar in the lParam colour", 100, 12, {}, Rgb(10, 200, 30), kGrey, 0, 0,
         100, 100, 0, 100, 1, {{0, 6, Rgb(10, 200, 30)}, {99, 6, Rgb(10, 200, 30)}}},
    };
}

// A picture read back: colour of (x, y).
template <class Pixel>
void ExpectPicture(const Case& c, Pixel pixel, std::vector<std::string>& failures)
{
    const int y = c.height / 2;
    int left = 0;
    int right = 0;
    int runs = 0;
    for (int x = 0; x < c.width; ++x) {
        const Colour colour = pixel(x, y);
        if (colour == c.background)
            continue;
        if (right == 0)
            left = x;
        if (right == 0 || colour != pixel(x - 1, y))
            ++runs;
        right = x + 1;
    }
    auto fail = [&](const std::string& what) { failures.push_back(std::string(c.name) + ": " + what); };
    if (left != c.rampLeft || right != c.rampRight)
        fail("ramp over [" + std::to_string(left) + ", " + std::to_string(right) + ")");
    if (runs != c.runs)
        fail(std::to_string(runs) + " runs");
    for (const Probe& p : c.probes) {
        const Colour seen = pixel(p.x, p.y);
        if (seen != p.colour)
            fail("pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is RGB(" +
                 std::to_string(gradient::Red(seen)) + "," + std::to_string(gradient::Green(seen)) + "," +
                 std::to_string(gradient::Blue(seen)) + ")");
    }
}

} // namespace gradient_cases
