// imgdecoder.dll: pictures decoded by the platform's imaging component (WIC).
//
// A decoder handle stands for one imaging factory, an image handle for one decoded DIB
// section. Both stay valid for the life of the process: on success the caller takes the
// DIB section itself and keeps the image handle, and only ImgDeleteDIBSection releases an
// image. The tables are therefore never destroyed, not even when the library is unloaded
// at process end, where a destroyed image would delete a bitmap its caller still owns.
#define KVL_IMGDECODER_BUILD
#include "imgdecoder/ImgDecoder.h"

#include <new>

#include "imgdecoder/ComPtr.h"
#include "imgdecoder/HandleTable.h"
#include "imgdecoder/WicDecode.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = -1;

struct Decoder {
    ComPtr<IWICImagingFactory> factory;
};

struct Tables {
    HandleTable<Decoder> decoders;
    HandleTable<DecodedPicture> images;
};

Tables& TheTables()
{
    static Tables* const tables = new Tables;
    return *tables;
}

} // namespace

int __stdcall ImgNewDecoder(ImgHandle* decoder)
{
    if (decoder == nullptr)
        return kFailed;
    *decoder = 0;
    try {
        // The caller's thread may have entered an apartment of either kind already; the
        // factory works in both, and the apartment stays as long as the handle does.
        const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(init) && init != RPC_E_CHANGED_MODE)
            return kFailed;
        auto made = std::make_unique<Decoder>();
        if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(made->factory.Out()))))
            return kFailed;
        *decoder = TheTables().decoders.Add(std::move(made));
        return kDone;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

int __stdcall ImgNewDIBFromFile(ImgHandle decoder, const char* fileName, ImgHandle* image)
{
    if (image == nullptr)
        return kFailed;
    *image = 0;
    try {
        const Decoder* owner = TheTables().decoders.Find(decoder);
        if (owner == nullptr)
            return kFailed;
        auto picture = std::make_unique<DecodedPicture>();
        if (!DecodePictureFile(*owner->factory.Get(), fileName, *picture))
            return kFailed;
        *image = TheTables().images.Add(std::move(picture));
        return kDone;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
}

int __stdcall ImgGetHandle(ImgHandle image, HBITMAP* bitmap, void** bits)
{
    const DecodedPicture* picture = TheTables().images.Find(image);
    if (bitmap)
        *bitmap = picture ? picture->bitmap.Get() : nullptr;
    if (bits)
        *bits = picture ? picture->bits : nullptr;
    return picture ? kDone : kFailed;
}

int __stdcall ImgDeleteDIBSection(ImgHandle image) { return TheTables().images.Remove(image) ? kDone : kFailed; }
