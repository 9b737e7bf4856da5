/*
 * Decodes the first frame of a picture file through WIC into a new DIB section. The path goes from
 * file name to decoder, frame, size check, format converter and bitmap; a failing step returns
 * false at once, while the local owners release what was made so far. The result is written to the
 * caller's picture only after the last row was copied, so a failure leaves it as it was.
 */
#include "imgdecoder/WicDecode.h"

#include <string>

#include "imgdecoder/ComPtr.h"

namespace {

std::wstring Widen(const char* text)
{
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    // The length counts the terminating zero, since -1 was passed as the input size: "a.png" gives
    // 6 and is cut to 5. An empty name gives 1 and ends as an empty string, which
    // DecodePictureFile refuses.
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// Whether the pixel format can say "transparent": alpha formats, and palettes, whose
// entries may carry alpha. What cannot be asked counts as opaque.
bool SupportsTransparency(IWICImagingFactory& factory, REFGUID format)
{
    ComPtr<IWICComponentInfo> info;
    if (FAILED(factory.CreateComponentInfo(format, info.Out())))
        return false;
    ComPtr<IWICPixelFormatInfo2> formatInfo;
    if (FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2, reinterpret_cast<void**>(formatInfo.Out()))))
        return false;
    BOOL transparent = FALSE;
    return SUCCEEDED(formatInfo->SupportsTransparency(&transparent)) && transparent;
}

} // namespace

bool DecodePictureFile(IWICImagingFactory& factory, const char* fileName, DecodedPicture& picture)
{
    if (fileName == nullptr)
        return false;
    const std::wstring name = Widen(fileName);
    if (name.empty())
        return false;

    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory.CreateDecoderFromFilename(name.c_str(), nullptr, GENERIC_READ,
                                                 WICDecodeMetadataCacheOnDemand, decoder.Out())))
        return false;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Out())))
        return false;

    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0)
        return false;
    // Checked one side at a time first, so that the product cannot overflow.
    if (width > kMaxPictureBytes / 4 || height > kMaxPictureBytes / 4 ||
        4ull * width * height > kMaxPictureBytes)
        return false;

    WICPixelFormatGUID format{};
    if (FAILED(frame->GetPixelFormat(&format)))
        return false;
    const bool alpha = SupportsTransparency(factory, format);

    // Whatever the file's own format, the converter delivers one of two layouts, which must match
    // the bit count of the DIB section below.
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory.CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return false;

    const WORD bitsPerPixel = alpha ? 32 : 24;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = static_cast<LONG>(height);   // positive: bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr)
        return false;

    // DIB rows are padded to 4 bytes. The component hands rows out top first; each goes
    // straight to its place in the bottom-up section.
    const UINT stride = (width * bitsPerPixel / 8 + 3) & ~3u;
    // At 24 bits, a width of 5 makes 15 bytes, rounded up to a stride of 16. With a height of 3,
    // row y = 0 then goes to offset 2 * 16 = 32, the last row in memory.
    auto* rows = static_cast<BYTE*>(bits);
    for (UINT y = 0; y < height; ++y) {
        const WICRect row{0, static_cast<INT>(y), static_cast<INT>(width), 1};
        if (FAILED(converter->CopyPixels(&row, stride, stride, rows + static_cast<std::size_t>(height - 1 - y) * stride)))
            return false;
    }
    picture.bitmap = std::move(bitmap);
    // The pixels belong to the bitmap, so this pointer is valid only as long as the bitmap exists.
    picture.bits = bits;
    return true;
}
