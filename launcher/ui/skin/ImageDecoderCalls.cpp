/*
 * Gathers the image library's four imported functions into one shared table.
 */
#include "launcher/ui/skin/ImageDecoderCalls.h"

const ImageDecoderCalls& ImportedImageDecoder()
{
    static const ImageDecoderCalls imported{ImgNewDecoder, ImgNewDIBFromFile, ImgGetHandle, ImgDeleteDIBSection};
    return imported;
}
