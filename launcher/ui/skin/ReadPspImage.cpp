#include "launcher/ui/skin/ReadPspImage.h"

#include "framework/system/WinHandles.h"

namespace {

// A DIB section made to the reader's measure, kept until the whole picture was read.
class DibSectionSink : public PspPixelSink {
public:
    std::uint8_t* PixelsFor(std::int32_t width, std::int32_t height) override
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;   // positive: bottom-up rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = m_bitmap ? bits : nullptr;
        return static_cast<std::uint8_t*>(m_bits);
    }

    HBITMAP Release() { return m_bitmap.Release(); }
    void* Bits() const { return m_bits; }

private:
    ScopedBitmap m_bitmap;
    void* m_bits = nullptr;
};

} // namespace

int ReadPspImage(const char* fileName, HBITMAP* bitmap, void** bits)
{
    *bitmap = nullptr;
    if (fileName == nullptr)
        return kPspCannotOpen;
    DibSectionSink sink;
    const int result = ReadPspPixels(fileName, sink);
    if (result != kPspOk)
        return result;   // a section made for a picture that then failed goes with the sink
    if (bits)
        *bits = sink.Bits();
    *bitmap = sink.Release();
    return kPspOk;
}
