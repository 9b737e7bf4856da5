// A pixel sink for the reader's tests: it records what was asked of it and hands out
// zeroed memory of its own, or none when told to refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/ui/skin/PspReader.h"

class RecordingSink : public PspPixelSink {
public:
    std::uint8_t* PixelsFor(std::int32_t w, std::int32_t h) override
    {
        ++calls;
        width = w;
        height = h;
        if (refuse)
            return nullptr;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        return pixels.data();
    }

    std::string Bytes() const { return std::string(pixels.begin(), pixels.end()); }

    bool refuse = false;
    int calls = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
};
