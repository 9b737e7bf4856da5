// The geometry of the progress bar's stepped colour ramp: which part of the bar shows,
// how the colour list splits the bar into segments, and the steps and colours of each
// segment. Pure arithmetic, in single precision as the bar has always drawn it, so that
// a given pixel column always gets the same colour; the drawing code only fills what
// these functions hand it.
//
// Distances are along the bar from the start of its inner rectangle; a span is the
// half-open range [left, right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gradient {

// A colour as the platform's COLORREF holds it: 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue)
{
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int Red(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int Green(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int Blue(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

struct AxisSpan {
    int left = 0;
    int right = 0;
    int Width() const { return right - left; }
    bool operator==(const AxisSpan&) const = default;
};

// Where the ramp ends on a bar of inner length `length` at `position` of the range
// [lower, upper]: the ramp shows over [0, end). Nothing when only the background shows:
// the position lies outside the range, or the range is empty.
std::optional<int> BarEnd(int position, int lower, int upper, int length);

// The number of colour steps of a segment `width` pixels long from c1 to c2: one per unit
// of the largest component difference, at most one per pixel, at least one; a single
// flat step on a device of fewer than 8 bits per pixel (`lowColourDevice`).
int RampStepCount(int width, Colour c1, Colour c2, bool lowColourDevice);

// The colour of step `i` of `steps` from c1 to c2.
Colour StepColour(int i, int steps, Colour c1, Colour c2);

// Calls visit(segment, visible, first, second) for each segment of `span` that reaches
// into `clip`, one segment between each neighbouring pair of `count` colours (count >= 2),
// with the segment's visible part; stops at the segment where the clip ends. The list's
// element type is the caller's (the platform's COLORREF is not always a uint32_t).
template <class ColourList, class Visit>
void ForEachSegment(AxisSpan span, AxisSpan clip, const ColourList* colours, std::size_t count, Visit&& visit)
{
    const int segments = static_cast<int>(count) - 1;
    const float length = static_cast<float>(span.Width()) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        AxisSpan segment{static_cast<int>(static_cast<float>(i) * length) + span.left,
                         static_cast<int>(static_cast<float>(i + 1) * length) + span.left};
        if (i == segments - 1)
            segment.right = span.right;
        if (segment.right < clip.left)
            continue;
        AxisSpan visible{segment.left < clip.left ? clip.left : segment.left,
                         segment.right > clip.right ? clip.right : segment.right};
        visit(segment, visible, colours[i], colours[i + 1]);
        if (visible.right == clip.right)
            return;
    }
}

// Calls fill(step, colour) for each step of `segment` from c1 to c2 that reaches into
// `visible`, the step cut to the visible part; stops at the step where it ends.
template <class Fill>
void ForEachStep(AxisSpan segment, AxisSpan visible, Colour c1, Colour c2, bool lowColourDevice, Fill&& fill)
{
    const int steps = RampStepCount(segment.Width(), c1, c2, lowColourDevice);
    const float width = static_cast<float>(segment.Width()) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        AxisSpan step{static_cast<int>(static_cast<float>(i) * width) + segment.left,
                      static_cast<int>(static_cast<float>(i + 1) * width) + segment.left};
        if (i == steps - 1)
            step.right = segment.right;
        if (step.right < visible.left)
            continue;
        if (step.left < visible.left)
            step.left = visible.left;
        if (step.right > visible.right)
            step.right = visible.right;
        fill(step, StepColour(i, steps, c1, c2));
        if (step.right >= visible.right)
            return;
    }
}

} // namespace gradient
