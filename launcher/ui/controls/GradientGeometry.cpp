/*
 * Works out the bar's end and the steps of a segment; ForEachStep takes the count once, then one
 * colour for each step it fills.
 */
#include "launcher/ui/controls/GradientGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace gradient {

std::optional<int> BarEnd(int position, int lower, int upper, int length)
{
    // An empty range has no place for any position (and would divide by zero).
    if (position < lower || position > upper || upper == lower)
        return std::nullopt;
    // Converted before multiplying, so a wide range cannot overflow an int. Position 33 of 0 to
    // 100 on 196 pixels gives 64.68, cut to 64.
    const double end = static_cast<double>(position - lower) * length / static_cast<double>(upper - lower);
    return static_cast<int>(end);
}

int RampStepCount(int width, Colour c1, Colour c2, bool lowColourDevice)
{
    int steps = std::max({std::abs(Red(c2) - Red(c1)), std::abs(Green(c2) - Green(c1)), std::abs(Blue(c2) - Blue(c1))});
    steps = std::min(steps, width);
    if (steps <= 0)
        steps = 1;
    if (steps > 1 && lowColourDevice)
        steps = 1;
    return steps;
}

Colour StepColour(int i, int steps, Colour c1, Colour c2)
{
    // Step 0 is exactly c1, while c2 itself is not reached: red 0 to 100 in 4 steps gives 0, 25,
    // 50, 75.
    const float n = static_cast<float>(steps);
    const float red = static_cast<float>(Red(c2) - Red(c1)) / n;
    const float green = static_cast<float>(Green(c2) - Green(c1)) / n;
    const float blue = static_cast<float>(Blue(c2) - Blue(c1)) / n;
    const float at = static_cast<float>(i);
    return Rgb(static_cast<int>(at * red) + Red(c1), static_cast<int>(at * green) + Green(c1),
               static_cast<int>(at * blue) + Blue(c1));
}

} // namespace gradient
