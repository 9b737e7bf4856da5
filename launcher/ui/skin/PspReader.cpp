#include "launcher/ui/skin/PspReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "framework/system/CFile.h"

namespace {

constexpr char kSignature[32] = "Paint Shop Pro Image File\n\x1a";   // then five zero bytes
constexpr std::uint32_t kBlockMarker = 0x4B427E;                        // "~BK\0"
constexpr std::uint16_t kImageAttributesBlock = 0;
constexpr std::uint16_t kLayerBankBlock = 3;
constexpr std::uint16_t kLayerBlock = 4;
constexpr std::uint16_t kChannelBlock = 5;

constexpr unsigned kFileHeaderSize = 36;
constexpr unsigned kBlockHeaderSize = 10;
constexpr unsigned kAttributesSize = 46;
constexpr unsigned kLayerInfoHeadSize = 6;    // chunk size and name length
constexpr unsigned kLayerFieldsSize = 115;
constexpr unsigned kBitmapInfoSize = 8;
constexpr unsigned kChannelInfoSize = 16;
constexpr unsigned kChannels = 4;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

// The file as the reader walks it: reads past the end give zeros, and a skip can only
// move forward and never past the end, so that no length in the file can make the walk
// go back or run on beyond the file.
class PspInput {
public:
    bool Open(const std::string& fileName)
    {
        if (!m_file.Open(fileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            return false;
        m_length = m_file.GetLength();
        return true;
    }

    // Fills all `count` bytes; those the file ends short of are zeros. False when it did.
    bool Read(std::uint8_t* out, std::size_t count)
    {
        std::size_t got = 0;
        if (m_position < m_length) {
            const auto wanted = static_cast<unsigned>(std::min<std::uint64_t>(count, m_length - m_position));
            got = m_file.Read(out, wanted);
            m_position += got;
        }
        std::fill(out + got, out + count, std::uint8_t{0});
        return got == count;
    }

    // Moves `count` bytes on; false (and no move) when that would pass the end.
    bool Skip(std::uint64_t count)
    {
        if (count > m_length - m_position)
            return false;
        m_position += count;
        m_file.Seek(static_cast<std::int64_t>(m_position), CFile::begin);
        return true;
    }

    std::uint64_t Position() const { return m_position; }

    // Back to a place the walk has passed (the channel data, read after the walk).
    void Return(std::uint64_t position)
    {
        m_position = std::min(position, m_length);
        m_file.Seek(static_cast<std::int64_t>(m_position), CFile::begin);
    }

private:
    CFile m_file;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;
};

struct BlockHeader {
    std::uint32_t marker = 0;
    std::uint16_t id = 0;
    std::uint32_t length = 0;

    bool Is(std::uint16_t wanted) const { return marker == kBlockMarker && id == wanted; }
};

BlockHeader ReadBlockHeader(PspInput& in)
{
    std::uint8_t raw[kBlockHeaderSize];
    in.Read(raw, sizeof raw);   // at the end of the file: all zeros, no marker
    return {U32(raw), U16(raw + 4), U32(raw + 6)};
}

// Skips what is left of a chunk of `size` bytes (its size field included) after `used`
// of them were read; a size short of that, or one that runs past the end, is no chunk.
bool SkipChunkRest(PspInput& in, std::uint64_t size, std::uint64_t used)
{
    return size >= used && in.Skip(size - used);
}

struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t pixelCount = 0;
};

// The saved rectangle of the layer: right - left by bottom - top, each computed without
// overflow and refused before anything is sized from it.
int TakeRectangle(const std::uint8_t* fields, Picture& picture)
{
    const std::int64_t width = std::int64_t{I32(fields + 25)} - I32(fields + 17);
    const std::int64_t height = std::int64_t{I32(fields + 29)} - I32(fields + 21);
    const auto maxPixels = static_cast<std::int64_t>(kPspMaxPixelBytes / 4);
    if (width <= 0 || height <= 0 || width > maxPixels || height > maxPixels || width * height > maxPixels)
        return kPspUnsupported;
    picture.width = static_cast<std::int32_t>(width);
    picture.height = static_cast<std::int32_t>(height);
    picture.pixelCount = static_cast<std::uint64_t>(width * height);
    return kPspOk;
}

int ReadHeaderAndAttributes(PspInput& in)
{
    std::uint8_t header[kFileHeaderSize];
    in.Read(header, sizeof header);
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return kPspBadSignature;
    if (U16(header + 32) <= 3)
        return kPspOldVersion;

    const BlockHeader block = ReadBlockHeader(in);
    if (!block.Is(kImageAttributesBlock))
        return kPspBadStructure;
    std::uint8_t attributes[kAttributesSize];
    in.Read(attributes, sizeof attributes);
    if (!SkipChunkRest(in, block.length, kAttributesSize))
        return kPspBadStructure;
    const bool supported = U16(attributes + 21) == 0      // compression: none
                           && U16(attributes + 23) == 24  // bit depth
                           && U16(attributes + 25) == 1   // planes
                           && U16(attributes + 40) == 1;  // layers
    return supported ? kPspOk : kPspUnsupported;
}

// Blocks of other kinds before the layer bank are skipped by their length.
int FindLayerBank(PspInput& in)
{
    for (;;) {
        const BlockHeader block = ReadBlockHeader(in);
        if (block.marker != kBlockMarker)
            return kPspBadStructure;
        if (block.id == kLayerBankBlock)
            return kPspOk;
        if (!in.Skip(block.length))
            return kPspBadStructure;
    }
}

int ReadLayer(PspInput& in, Picture& picture)
{
    if (!ReadBlockHeader(in).Is(kLayerBlock))
        return kPspBadStructure;

    std::uint8_t head[kLayerInfoHeadSize];
    in.Read(head, sizeof head);
    const std::uint32_t chunkSize = U32(head);
    const std::uint16_t nameLength = U16(head + 4);
    if (!in.Skip(nameLength))
        return kPspBadStructure;
    std::uint8_t fields[kLayerFieldsSize];
    in.Read(fields, sizeof fields);
    if (!SkipChunkRest(in, chunkSize, std::uint64_t{kLayerInfoHeadSize} + nameLength + kLayerFieldsSize))
        return kPspBadStructure;
    if (const int rectangle = TakeRectangle(fields, picture); rectangle != kPspOk)
        return rectangle;

    std::uint8_t bitmapInfo[kBitmapInfoSize];
    in.Read(bitmapInfo, sizeof bitmapInfo);
    if (!SkipChunkRest(in, U32(bitmapInfo), kBitmapInfoSize))
        return kPspBadStructure;
    return U16(bitmapInfo + 6) == kChannels ? kPspOk : kPspUnsupported;
}

struct ChannelPlace {
    std::uint64_t data = 0;   // where its width x height bytes begin
    unsigned pixelByte = 0;   // 3 - channel type
};

// Walks the four channel blocks without reading their data, so that every channel type
// is checked before the pixels are asked for. Only the last channel may end short.
int FindChannels(PspInput& in, const Picture& picture, ChannelPlace (&places)[kChannels])
{
    for (unsigned i = 0; i < kChannels; ++i) {
        if (!ReadBlockHeader(in).Is(kChannelBlock))
            return kPspBadStructure;
        std::uint8_t info[kChannelInfoSize];
        in.Read(info, sizeof info);
        if (!SkipChunkRest(in, U32(info), kChannelInfoSize))
            return kPspBadStructure;
        const std::uint16_t type = U16(info + 14);
        if (type > 3)
            return kPspUnsupported;
        places[i] = {in.Position(), 3u - type};
        if (i + 1 < kChannels && !in.Skip(picture.pixelCount))
            return kPspBadStructure;
    }
    return kPspOk;
}

// Source rows run top to bottom, the pixel memory's bottom to top.
void PlaceChannel(const std::vector<std::uint8_t>& channel, const Picture& picture, unsigned pixelByte,
                  std::uint8_t* pixels)
{
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* from = channel.data() + row * width;
        std::uint8_t* to = pixels + (height - 1 - row) * width * 4 + pixelByte;
        for (std::size_t column = 0; column < width; ++column)
            to[column * 4] = from[column];
    }
}

int ReadImage(PspInput& in, PspPixelSink& sink)
{
    Picture picture;
    ChannelPlace places[kChannels];
    int result = ReadHeaderAndAttributes(in);
    if (result == kPspOk)
        result = FindLayerBank(in);
    if (result == kPspOk)
        result = ReadLayer(in, picture);
    if (result == kPspOk)
        result = FindChannels(in, picture, places);
    if (result != kPspOk)
        return result;
    std::uint8_t* pixels = sink.PixelsFor(picture.width, picture.height);
    if (pixels == nullptr)
        return kPspBadStructure;
    std::vector<std::uint8_t> channel(picture.pixelCount);
    for (const ChannelPlace& place : places) {
        in.Return(place.data);
        in.Read(channel.data(), channel.size());
        PlaceChannel(channel, picture, place.pixelByte, pixels);
    }
    return kPspOk;
}

} // namespace

int ReadPspPixels(const std::string& fileName, PspPixelSink& sink)
{
    PspInput in;
    try {
        if (!in.Open(fileName))
            return kPspCannotOpen;
        return ReadImage(in, sink);
    } catch (const CFileException&) {
        // The file failed under the reader; what it had given was not a whole picture.
        return kPspBadStructure;
    } catch (const std::bad_alloc&) {
        return kPspBadStructure;
    }
}
