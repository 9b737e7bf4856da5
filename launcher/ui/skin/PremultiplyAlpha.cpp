/*
 * Scales colour by alpha in place, so it must run just once per picture.
 */
#include "launcher/ui/skin/PremultiplyAlpha.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

void PremultiplyAlpha(HBITMAP bitmap, void* bits)
{
    BITMAP description{};
    if (bits == nullptr || ::GetObjectW(bitmap, sizeof description, &description) == 0 ||
        description.bmBitsPixel != 32)
        return;
    const auto width = static_cast<std::size_t>(description.bmWidth);
    // labs turns a negative height into a row count; row order does not matter here.
    const auto height = static_cast<std::size_t>(std::labs(description.bmHeight));
    for (std::size_t row = 0; row < height; ++row) {
        std::uint8_t* pixel = static_cast<std::uint8_t*>(bits) + width * 4 * row;
        for (std::size_t column = 0; column < width; ++column, pixel += 4) {
            const unsigned alpha = pixel[3];
            // Colour 200 at alpha 128 becomes 25600 / 255 = 100; alpha 0 gives 0.
            for (int colour = 0; colour < 3; ++colour)
                pixel[colour] = static_cast<std::uint8_t>(pixel[colour] * alpha / 255);
        }
    }
}
