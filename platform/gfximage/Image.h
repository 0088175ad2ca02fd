#pragma once
// Images that own their pixels: decoded files, and the float form that every
// conversion passes through.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>
#include <vector>

namespace gfx
{

struct Image
{
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;
    uint32_t pitch = 0;
    std::vector<uint8_t> bytes;

    ImageView View() const { return {width, height, format, pitch, bytes.data()}; }
    MutableImageView MutableView() { return {width, height, format, pitch, bytes.data()}; }
};

// A decoded file: the top level first, then the further mip levels it stores.
struct DecodedImage
{
    ImageInfo info;
    std::vector<Image> levels;
};

// A zero-filled, tightly packed image; the caller has checked the size.
Image MakeImage(uint32_t width, uint32_t height, Format format);

// Pixels as four floats from 0 to 1 (float formats may go beyond): the form
// every conversion passes through.
struct RgbaImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<ColorValue> pixels; // row-major, no padding

    RgbaImage() = default;
    RgbaImage(uint32_t w, uint32_t h) : width(w), height(h), pixels(size_t(w) * h) {}

    ColorValue& At(uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; }
    const ColorValue& At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

// The image's pixels are present and its pitch covers a row.
bool IsUsableView(const ImageView& view);

// A rectangle that lies inside the view and is not empty.
bool IsInside(const Rect& rect, const ImageView& view);

Rect WholeImage(const ImageView& view);

} // namespace gfx
