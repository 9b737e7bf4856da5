#include "launcher/ui/skin/LoadSkin.h"

#include "framework/window/AfxMessageBox.h"
#include "framework/window/CWaitCursor.h"
#include "launcher/ui/skin/ApplyLayeredBitmap.h"
#include "launcher/ui/skin/PremultiplyAlpha.h"
#include "launcher/ui/skin/ReadPspImage.h"
#include "launcher/ui/skin/SkinBitmap.h"

namespace {

constexpr char kLoadError[] = "Error while Loading Image";

struct SkinPicture {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

// The library's picture, when it decoded the file. A picture that is not 32 bits per pixel
// (or that comes without its pixels) goes back to the library; the result says whether to
// go on to the Paint Shop Pro reader.
enum class Decoded { Picture, NotDecoded, Refused };

Decoded DecodeWithLibrary(const char* fileName, const ImageDecoderCalls& decoder, SkinPicture& picture)
{
    // The decoder and image handles are kept for the whole run, as the library expects.
    ImgHandle decoderHandle = 0;
    decoder.newDecoder(&decoderHandle);
    ImgHandle image = 0;
    if (decoder.newDIBFromFile(decoderHandle, fileName, &image) != 0)
        return Decoded::NotDecoded;
    decoder.getHandle(image, &picture.bitmap, &picture.bits);
    BITMAP description{};
    if (picture.bitmap == nullptr || picture.bits == nullptr ||
        ::GetObjectW(picture.bitmap, sizeof description, &description) == 0 || description.bmBitsPixel != 32) {
        decoder.deleteDIBSection(image);
        return Decoded::Refused;
    }
    return Decoded::Picture;
}

} // namespace

void LoadSkin(const char* fileName, HWND window) { LoadSkin(fileName, window, ImportedImageDecoder()); }

void LoadSkin(const char* fileName, HWND window, const ImageDecoderCalls& decoder)
{
    CWaitCursor wait;
    SkinPicture picture;
    switch (DecodeWithLibrary(fileName, decoder, picture)) {
    case Decoded::Picture:
        break;
    case Decoded::Refused:
        AfxMessageBox(kLoadError);
        return;
    case Decoded::NotDecoded:
        if (ReadPspImage(fileName, &picture.bitmap, &picture.bits) != kPspOk) {
            AfxMessageBox(kLoadError);
            return;
        }
        break;
    }
    TheSkinBitmap().Reset(picture.bitmap);
    PremultiplyAlpha(picture.bitmap, picture.bits);
    ApplyLayeredBitmap(window, picture.bitmap, 255);
}
