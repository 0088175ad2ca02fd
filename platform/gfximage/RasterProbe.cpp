// Walkers of the raster files without chunks: BMP and TGA.
#include "platform/gfximage/ByteCursor.h"
#include "platform/gfximage/ImageProbe.h"

#include <cstdlib>

namespace gfx
{
namespace
{

constexpr size_t kTgaHeader = 18;

bool IsBmpBitCount(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool IsTgaBitCount(uint32_t bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Steps over run-length packets until `pixels` pixels are covered. A packet's low seven bits hold
// count - 1, and a set top bit means one stored pixel repeated, otherwise count stored pixels.
// Example at 3 bytes a pixel: 0x83 skips 3 bytes for 4 pixels, while 0x03 skips 12.
bool SkipTgaRunLengthPixels(ByteCursor& cursor, uint64_t pixels, uint32_t pixelBytes)
{
    while (pixels > 0)
    {
        uint32_t packet;
        if (!cursor.ReadU8(packet)) return false;
        const uint32_t count = (packet & 0x7F) + 1;
        if (!cursor.Skip(packet & 0x80 ? pixelBytes : size_t(count) * pixelBytes)) return false;
        // Clamped so that a packet running past the last pixel ends the walk instead of wrapping
        // the unsigned count.
        pixels -= count < pixels ? count : pixels;
    }
    return true;
}

} // namespace

ImageResult ProbeBmp(std::span<const uint8_t> file, uint32_t& width, uint32_t& height)
{
    if (file.size() < kBmpFileHeader + 16 || file[0] != 'B' || file[1] != 'M')
        return ProbeFailure("BMP", "truncated header");
    const uint8_t* info = file.data() + kBmpFileHeader;
    const uint32_t pixelOffset = LoadLe32(file.data() + 10);
    const uint32_t headerSize = LoadLe32(info);
    int64_t signedWidth, signedHeight;
    uint32_t bits, compression = 0;
    // The 12-byte header stores width and height as unsigned 16-bit values and the bit count at
    // offset 10; larger headers store signed 32-bit sizes.
    if (headerSize == 12)
    {
        signedWidth = LoadLe16(info + 4);
        signedHeight = LoadLe16(info + 6);
        bits = LoadLe16(info + 10);
    }
    else
    {
        if (headerSize < 40 || file.size() < kBmpFileHeader + 40)
            return ProbeFailure("BMP", "truncated header");
        signedWidth = int32_t(LoadLe32(info + 4));
        signedHeight = int32_t(LoadLe32(info + 8));
        bits = LoadLe16(info + 14);
        compression = LoadLe32(info + 16);
    }
    // By the BMP standard 0 is uncompressed and 3 and 6 add bit-field masks; these keep the plain
    // row layout the size check below relies on.
    if (compression != 0 && compression != 3 && compression != 6)
        return ImageFailure(ImageStatus::Unsupported, "BMP: compressed pixels not supported");
    if (!IsBmpBitCount(bits) || signedWidth <= 0 || signedHeight == 0)
        return ProbeFailure("BMP", "bad header");
    width = uint32_t(signedWidth);
    height = uint32_t(std::llabs(signedHeight));
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, rounded up to 96, so
    // 12 bytes.
    const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
    if (pixelOffset < kBmpFileHeader + headerSize || pixelOffset > file.size() ||
        rowBytes * height > file.size() - pixelOffset)
        return ProbeFailure("BMP", "pixel data truncated");
    return {};
}

bool IsTgaHeader(std::span<const uint8_t> file)
{
    if (file.size() < kTgaHeader) return false;
    // TGA header bytes: 1 colour-map type, 2 image type, 7 map entry bits, 16 pixel bits, 12 and
    // 14 width and height.
    const uint32_t mapType = file[1], imageType = file[2], mapEntryBits = file[7], bits = file[16];
    // Types 1 and 9 are colour-mapped and must have a map; types 9 to 11 are the run-length forms
    // of 1 to 3.
    const bool mapped = imageType == 1 || imageType == 9;
    const bool knownType = mapped || imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11;
    return knownType && mapType <= 1 && (!mapped || mapType == 1) &&
           (mapType == 0 || IsTgaBitCount(mapEntryBits)) && IsTgaBitCount(bits) && LoadLe16(&file[12]) != 0 &&
           LoadLe16(&file[14]) != 0;
}

ImageResult ProbeTga(std::span<const uint8_t> file, uint32_t& width, uint32_t& height)
{
    if (!IsTgaHeader(file)) return ProbeFailure("TGA", "bad header");
    width = LoadLe16(&file[12]);
    height = LoadLe16(&file[14]);
    // Map length at byte 5 times whole bytes per entry: 256 entries of 24 bits give 768 bytes.
    const uint32_t mapBytes = file[1] ? LoadLe16(&file[5]) * ((file[7] + 7u) / 8) : 0;
    ByteCursor cursor(file, kTgaHeader);
    if (!cursor.Skip(size_t(file[0]) + mapBytes)) return ProbeFailure("TGA", "colour map truncated");
    const uint32_t pixelBytes = (file[16] + 7u) / 8;
    const uint64_t pixels = uint64_t(width) * height;
    const bool runLength = file[2] >= 9;
    if (runLength ? !SkipTgaRunLengthPixels(cursor, pixels, pixelBytes) : !cursor.Skip(pixels * pixelBytes))
        return ProbeFailure("TGA", "pixel data truncated");
    return {};
}

} // namespace gfx
