/*
 * Decodes one picture from an icon file at a requested square edge. ReadDirectory checks the
 * header and collects the square pictures whose bytes lie inside the file. ChooseEntry ranks those
 * pictures against the requested edge. The chosen bytes go to DecodeIconPng when they carry a PNG
 * signature and to DecodeBitmap otherwise; both hand whole files to DecodeImageFromMemory and
 * return A8R8G8B8. A picture of another size is then box-resampled by Scaled, and GetIconEdges
 * reuses the same directory walk, so both entry points see the same set of pictures.
 */
#include "platform/gfximage/IconFile.h"

#include "platform/gfximage/ByteOrder.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageProbe.h"
#include "platform/gfximage/PixelCodec.h"
#include "platform/gfximage/Resample.h"

#include <algorithm>
#include <vector>

namespace gfx
{
namespace
{

constexpr size_t kIconHeader = 6;
constexpr size_t kIconEntry = 16;
constexpr size_t kBitmapInfoHeader = 40;

ImageResult IconFailure(const char* why)
{
    return ImageFailure(ImageStatus::InvalidData, std::string("icon: ") + why);
}

// One picture of the directory, its bytes inside the file.
struct IconEntry
{
    // Edge in pixels, from 1 to kMaxIconEdge, taken from the directory entry.
    uint32_t edge;
    // Bits per pixel as the directory states them; used only to break ties in ChooseEntry.
    uint32_t bits;
    std::span<const uint8_t> bytes;
};

// A stored 0 means 256.
uint32_t EntryEdge(uint8_t stored)
{
    return stored == 0 ? kMaxIconEdge : stored;
}

// Appends to entries without clearing them. It fails when the header is wrong, when the directory
// runs past the end, or when no entry survives the filters below. The count is a 16-bit field, so
// count * kIconEntry cannot overflow.
ImageResult ReadDirectory(std::span<const uint8_t> file, std::vector<IconEntry>& entries)
{
    if (file.size() < kIconHeader || LoadLe16(file.data()) != 0 || LoadLe16(file.data() + 2) != 1)
        return IconFailure("not an icon file");
    const size_t count = LoadLe16(file.data() + 4);
    if (count == 0) return IconFailure("no pictures");
    if (kIconHeader + count * kIconEntry > file.size()) return IconFailure("directory truncated");
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = file.data() + kIconHeader + i * kIconEntry;
        // Size and offset are loaded as 64-bit values, and offset is compared first, so
        // file.size() - offset below cannot wrap.
        const uint64_t size = LoadLe32(entry + 8);
        const uint64_t offset = LoadLe32(entry + 12);
        // A picture that lies outside the file is passed over.
        if (size == 0 || offset > file.size() || size > file.size() - offset) continue;
        // Square pictures only: an icon is drawn at one edge length.
        if (entry[0] != entry[1]) continue;
        // Offset 6 of an entry holds its bit count; byte 0, the width, is equal to the height
        // after the square check.
        entries.push_back(
            {EntryEdge(entry[0]), LoadLe16(entry + 6), file.subspan(size_t(offset), size_t(size))});
    }
    if (entries.empty()) return IconFailure("no picture lies inside the file");
    return {};
}

// Exact, then the nearest larger, then the largest; more colours win ties.
const IconEntry& ChooseEntry(const std::vector<IconEntry>& entries, uint32_t edge)
{
    // Pictures at least as large as edge rank by how much larger they are. Smaller ones get
    // kMaxIconEdge added, so they rank after every larger one and, among themselves, the largest
    // comes first. Example: asking for 48 among 32, 64 and 256 gives distances 272, 16 and 208, so
    // 64 wins.
    const auto rank = [edge](const IconEntry& e)
    {
        const uint32_t distance = e.edge >= edge ? e.edge - edge : kMaxIconEdge + (edge - e.edge);
        // Negating bits makes the higher bit count rank lower; equal pairs keep directory order,
        // because min_element returns the first smallest.
        return std::pair(distance, -int64_t(e.bits));
    };
    return *std::min_element(entries.begin(), entries.end(),
                             [&](const IconEntry& a, const IconEntry& b) { return rank(a) < rank(b); });
}

// The bitmap's mask: one bit a pixel, rows bottom-up, each padded to 32 bits;
// a set bit leaves the pixel out.
void ApplyMask(std::span<const uint8_t> mask, Image& picture)
{
    // Rows round up to whole 32-bit words: a width of 48 gives (48 + 31) / 32 * 4 = 8 bytes.
    const size_t rowBytes = (size_t(picture.width) + 31) / 32 * 4;
    for (uint32_t y = 0; y < picture.height; ++y)
    {
        // The last mask row belongs to the top picture row. Bits are read from the most
        // significant down, and a set bit zeroes the pixel's fourth byte, its alpha.
        const uint8_t* row = mask.data() + size_t(picture.height - 1 - y) * rowBytes;
        for (uint32_t x = 0; x < picture.width; ++x)
            if (row[x / 8] & (0x80u >> (x % 8))) picture.bytes[size_t(y) * picture.pitch + x * 4 + 3] = 0;
    }
}

// Reads every fourth byte from index 3, the alpha of each A8R8G8B8 pixel, and returns true as soon
// as one is not 0xFF.
bool AnyTranslucent(const Image& picture)
{
    for (size_t i = 3; i < picture.bytes.size(); i += 4)
        if (picture.bytes[i] != 0xFF) return true;
    return false;
}

// The decoders take whole files: the bitmap gets the file header it lacks and
// its real height (its header counts the mask's rows too).
ImageResult DecodeBitmap(std::span<const uint8_t> dib, Image& picture)
{
    if (dib.size() < kBitmapInfoHeader) return IconFailure("bitmap header truncated");
    // Info header fields are read at fixed offsets: size at 0, width at 4, height at 8, bit count
    // at 14, compression at 16 and colours used at 32. Width and height are signed.
    const uint32_t headerSize = LoadLe32(dib.data());
    const int64_t width = int32_t(LoadLe32(dib.data() + 4));
    const int64_t doubleHeight = int32_t(LoadLe32(dib.data() + 8));
    const uint32_t bits = LoadLe16(dib.data() + 14);
    const uint32_t compression = LoadLe32(dib.data() + 16);
    const uint32_t coloursUsed = LoadLe32(dib.data() + 32);
    if (headerSize < kBitmapInfoHeader || headerSize > dib.size()) return IconFailure("bad bitmap header");
    // The stored height counts colour rows plus mask rows, so it must be positive and even, and
    // half of it must stay within kMaxIconEdge.
    if (width <= 0 || width > kMaxIconEdge || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kMaxIconEdge)
        return IconFailure("bad bitmap size");
    // The shift is evaluated only for 8 bits or fewer, so large bit counts never shift past 31.
    if (bits <= 8 && coloursUsed > (1u << bits)) return IconFailure("bad palette");
    if (coloursUsed > 256) return IconFailure("bad palette");
    const uint32_t height = uint32_t(doubleHeight / 2);
    // With no colour count given, a bitmap of 8 bits or fewer has a full palette of 1 << bits
    // entries, and larger bit counts have none. Each entry takes 4 bytes.
    const uint64_t paletteBytes = uint64_t(coloursUsed != 0 ? coloursUsed : bits <= 8 ? 1u << bits : 0) * 4;
    // Compression 3 with a bare 40-byte header is followed by three 4-byte colour masks.
    const uint64_t masksBytes = compression == 3 && headerSize == kBitmapInfoHeader ? 12 : 0;
    const uint64_t pixelOffset = headerSize + masksBytes + paletteBytes;
    // Example: a 32 x 32 picture at 4 bits has 16-byte rows, so 512 pixel bytes after a 64-byte
    // palette, with pixelOffset at 40 + 64 = 104.
    const uint64_t pixelBytes = (uint64_t(width) * bits + 31) / 32 * 4 * height;
    if (pixelOffset + pixelBytes > dib.size()) return IconFailure("bitmap pixels truncated");

    // Only the header, masks, palette and colour rows are copied; the transparency mask stays
    // behind in dib.
    std::vector<uint8_t> bmp(kBmpFileHeader + size_t(pixelOffset + pixelBytes));
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The file size goes at offset 2 and the pixel offset at 10. The copied height is then
    // overwritten with the colour rows alone, so the BMP decoder does not read the mask as pixels.
    StoreLittle(bmp.data() + 2, 4, bmp.size());
    StoreLittle(bmp.data() + 10, 4, kBmpFileHeader + pixelOffset);
    std::copy_n(dib.begin(), size_t(pixelOffset + pixelBytes), bmp.begin() + kBmpFileHeader);
    StoreLittle(bmp.data() + kBmpFileHeader + 8, 4, height);
    ImageFileType type;
    if (!DetectImageFileType(bmp, type) || type != ImageFileType::Bmp) return IconFailure("bad bitmap");
    DecodedImage decoded;
    if (ImageResult result = DecodeImageFromMemory(bmp, decoded); !result) return result;
    picture = std::move(decoded.levels[0]);
    // Relabelled so the fourth byte counts as alpha and the bytes ApplyMask zeroes take effect.
    picture.format = Format::A8R8G8B8;

    // A bitmap with its own alpha needs no mask; the others take it when it is there.
    const uint64_t maskBytes = (uint64_t(width) + 31) / 32 * 4 * height;
    // A 32-bit bitmap whose alpha bytes are all 0xFF is treated like one without alpha and takes
    // the mask.
    const bool ownAlpha = bits == 32 && AnyTranslucent(picture);
    // A mask cut short by the end of the data is skipped, leaving the picture as decoded.
    if (!ownAlpha && pixelOffset + pixelBytes + maskBytes <= dib.size())
        ApplyMask(dib.subspan(size_t(pixelOffset + pixelBytes), size_t(maskBytes)), picture);
    return {};
}

ImageResult DecodeIconPng(std::span<const uint8_t> file, Image& picture)
{
    // Its size first: an icon's picture is small, whatever the file claims.
    ImageInfo info;
    // GetImageInfoFromMemory reads the header through the probe, so an oversized picture is
    // refused before its pixels are decoded.
    if (ImageResult result = GetImageInfoFromMemory(file, info); !result) return result;
    if (info.Width > kMaxIconEdge || info.Height > kMaxIconEdge) return IconFailure("picture too large");
    DecodedImage decoded;
    if (ImageResult result = DecodeImageFromMemory(file, decoded); !result) return result;
    picture = std::move(decoded.levels[0]);
    // Opaque pictures come as X8R8G8B8, whose fourth bytes are already 0xFF.
    picture.format = Format::A8R8G8B8;
    return {};
}

Image Scaled(const Image& picture, uint32_t edge)
{
    // Unpacks each row through its pitch into floats, box-filters to edge x edge and packs the
    // result into a tightly packed A8R8G8B8 image. A picture of another aspect ratio is stretched
    // to the square.
    RgbaImage pixels(picture.width, picture.height);
    for (uint32_t y = 0; y < picture.height; ++y)
        UnpackPixels(Format::A8R8G8B8, picture.bytes.data() + size_t(y) * picture.pitch, picture.width,
                     &pixels.At(0, y));
    const RgbaImage scaled = Resample(pixels, edge, edge, ImageFilter::Box);
    Image result = MakeImage(edge, edge, Format::A8R8G8B8);
    for (uint32_t y = 0; y < edge; ++y)
        PackPixels(Format::A8R8G8B8, &scaled.At(0, y), edge, result.bytes.data() + size_t(y) * result.pitch);
    return result;
}

} // namespace

ImageResult DecodeIconFromMemory(std::span<const uint8_t> file, uint32_t edge, Image& picture)
{
    // The edge is checked before the file, so a bad request reports Unsupported even for a broken
    // file.
    if (edge == 0 || edge > kMaxIconEdge) return ImageFailure(ImageStatus::Unsupported, "icon: bad edge");
    std::vector<IconEntry> entries;
    if (ImageResult result = ReadDirectory(file, entries); !result) return result;
    const IconEntry& chosen = ChooseEntry(entries, edge);
    ImageFileType type;
    // The kind comes from the picture's own bytes, not from the directory; anything without a PNG
    // signature is read as a bitmap.
    const bool png = DetectImageFileType(chosen.bytes, type) && type == ImageFileType::Png;
    Image decoded;
    if (ImageResult result = png ? DecodeIconPng(chosen.bytes, decoded) : DecodeBitmap(chosen.bytes, decoded);
        !result)
        return result;
    // A picture of the requested size is moved out as it is; any other size goes through Scaled.
    picture = decoded.width == edge && decoded.height == edge ? std::move(decoded) : Scaled(decoded, edge);
    return {};
}

// Leaves edges untouched when the directory fails. Otherwise it replaces them with one edge per
// square picture inside the file, with a stored 0 read as 256.
ImageResult GetIconEdges(std::span<const uint8_t> file, std::vector<uint32_t>& edges)
{
    std::vector<IconEntry> entries;
    if (ImageResult result = ReadDirectory(file, entries); !result) return result;
    edges.clear();
    for (const IconEntry& entry : entries)
        edges.push_back(entry.edge);
    return {};
}

} // namespace gfx
