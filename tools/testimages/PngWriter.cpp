/*
 * Encodes an A8R8G8B8 view as a PNG with libpng, appending the output to a vector through custom
 * write callbacks. WritePng sets the header from the options. Before png_write_info it adds either
 * a palette with per-entry transparency or a colour key. It then builds every row with PushSamples
 * and writes the whole image in one call, so libpng can interlace it. For Palette, the palette is
 * the image's distinct colours in first-seen order, and a pixel's index is its position there.
 */
#include "tools/testimages/PngWriter.h"

#include "tools/testimages/TestPictures.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace gfxtest
{
namespace
{

void Append(png_structp png, png_bytep data, size_t size)
{
    // The io pointer is the result vector that WritePng registered with png_set_write_fn.
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + size);
}

// Output goes straight into the vector, so flushing has nothing to do.
void Flush(png_structp) {}

int ColourType(PngColour colour)
{
    switch (colour)
    {
    case PngColour::Grey:
        return PNG_COLOR_TYPE_GRAY;
    case PngColour::GreyAlpha:
        return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngColour::Rgb:
        return PNG_COLOR_TYPE_RGB;
    case PngColour::Rgba:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
        return PNG_COLOR_TYPE_PALETTE;
    }
}

// The samples of one pixel, before packing (depths below 8 take one byte each).
void PushSamples(std::vector<uint8_t>& row, uint32_t argb, const PngOptions& options,
                 const std::vector<uint32_t>& palette)
{
    const uint8_t a = uint8_t(argb >> 24), r = uint8_t(argb >> 16), g = uint8_t(argb >> 8), b = uint8_t(argb);
    if (options.colour == PngColour::Palette)
    {
        // The palette is built from this same image, so every pixel is found; its index is the
        // colour's first occurrence.
        row.push_back(uint8_t(std::find(palette.begin(), palette.end(), argb) - palette.begin()));
        return;
    }
    std::vector<uint8_t> samples;
    // Depths below 8 keep only the top bits of red, e.g. red 0xC8 at depth 2 gives 0xC8 >> 6 = 3,
    // one byte per sample for png_set_packing to pack.
    if (options.colour == PngColour::Grey || options.colour == PngColour::GreyAlpha)
        samples.push_back(options.depth < 8 ? uint8_t(r >> (8 - options.depth)) : r);
    else
        samples.insert(samples.end(), {r, g, b});
    if (options.colour == PngColour::GreyAlpha || options.colour == PngColour::Rgba) samples.push_back(a);
    for (uint8_t sample : samples)
    {
        row.push_back(sample);
        // At depth 16 each byte is written twice, which is the value times 257 in big-endian
        // order, e.g. 0x80 becomes 0x8080.
        if (options.depth == 16) row.push_back(sample);
    }
}

std::vector<uint32_t> Colours(const gfx::ImageView& argb)
{
    // A linear search per pixel keeps the colours in first-seen order, scanning rows top to
    // bottom.
    std::vector<uint32_t> colours;
    for (uint32_t y = 0; y < argb.height; ++y)
        for (uint32_t x = 0; x < argb.width; ++x)
            if (std::find(colours.begin(), colours.end(), ArgbAt(argb, x, y)) == colours.end())
                colours.push_back(ArgbAt(argb, x, y));
    return colours;
}

void WritePalette(png_structp png, png_infop info, const std::vector<uint32_t>& palette)
{
    std::vector<png_color> colours;
    std::vector<png_byte> alpha;
    for (uint32_t argb : palette)
    {
        colours.push_back({png_byte(argb >> 16), png_byte(argb >> 8), png_byte(argb)});
        alpha.push_back(png_byte(argb >> 24));
    }
    png_set_PLTE(png, info, colours.data(), int(colours.size()));
    // tRNS is written only when some entry is not fully opaque; its alpha list lines up entry for
    // entry with the palette.
    if (std::any_of(alpha.begin(), alpha.end(), [](png_byte a) { return a != 0xFF; }))
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
}

void WriteColourKey(png_structp png, png_infop info, uint32_t argb, const PngOptions& options)
{
    // The key must be on the samples' scale: 16-bit samples are the 8-bit value times 257,
    // matching the doubled bytes of PushSamples.
    const int scale = options.depth == 16 ? 257 : 1;
    png_color_16 key{};
    key.red = png_uint_16(((argb >> 16) & 0xFF) * scale);
    key.green = png_uint_16(((argb >> 8) & 0xFF) * scale);
    key.blue = png_uint_16((argb & 0xFF) * scale);
    // Grey keys are truncated the same way as grey samples, e.g. red 0xFF at depth 4 gives 15; at
    // depth 8 or 16 the key is the scaled red.
    key.gray = options.depth < 8 ? png_uint_16(((argb >> 16) & 0xFF) >> (8 - options.depth)) : key.red;
    png_set_tRNS(png, info, nullptr, 0, &key);
}

} // namespace

std::vector<uint8_t> WritePng(const gfx::ImageView& argb, const PngOptions& options)
{
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Once this setjmp is armed, any libpng error longjmps back here.
    if (setjmp(png_jmpbuf(png))) std::abort(); // only fixtures of sound options are written
    png_set_write_fn(png, &file, Append, Flush);
    png_set_IHDR(png, info, argb.width, argb.height, options.depth, ColourType(options.colour),
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const std::vector<uint32_t> palette =
        options.colour == PngColour::Palette ? Colours(argb) : std::vector<uint32_t>{};
    if (options.colour == PngColour::Palette) WritePalette(png, info, palette);
    if (options.colourKey) WriteColourKey(png, info, ArgbAt(argb, 0, 0), options);
    // The palette and tRNS must be set before png_write_info, which writes them ahead of the image
    // data.
    png_write_info(png, info);
    // Packing is set after the info is written, so libpng packs the one-byte samples built below
    // into 1, 2 or 4 bits.
    if (options.depth < 8) png_set_packing(png);
    // Every row stays alive until png_write_image, which reads all of them, Adam7 passes included.
    std::vector<std::vector<uint8_t>> rows(argb.height);
    std::vector<png_bytep> rowPointers;
    for (uint32_t y = 0; y < argb.height; ++y)
    {
        for (uint32_t x = 0; x < argb.width; ++x)
            PushSamples(rows[y], ArgbAt(argb, x, y), options, palette);
        rowPointers.push_back(rows[y].data());
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

} // namespace gfxtest
