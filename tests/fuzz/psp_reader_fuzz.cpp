// Fuzz target of the Paint Shop Pro reader: the fuzzer's bytes are an image file on disk;
// the reader reads it into memory of the size it asks for, as the launcher's DIB section.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "launcher/ui/skin/PspReader.h"

namespace {

const std::string& ImagePath()
{
    static const std::string path = "fuzz-" + std::to_string(::getpid()) + ".psp";
    return path;
}

bool WriteImage(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ImagePath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Memory exactly as large as the reader's promise allows, so that the sanitizers see
// every write past what it asked for.
class ExactSink : public PspPixelSink {
public:
    std::uint8_t* PixelsFor(std::int32_t width, std::int32_t height) override
    {
        if (width <= 0 || height <= 0 ||
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kPspMaxPixelBytes)
            std::abort();   // the reader let a size through that it promises to refuse
        m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        return m_pixels.data();
    }

private:
    std::vector<std::uint8_t> m_pixels;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WriteImage(data, size))
        std::abort();
    ExactSink sink;
    ReadPspPixels(ImagePath(), sink);
    return 0;
}
