/*
 * Provides rectangle helpers, colour fills and rectangle copies that work directly on surface
 * bytes. FillColor encodes the colour once and Splat repeats it over the clipped rectangle.
 * CopyRect takes a raw row copy when format and size match. Otherwise it reads through a
 * PixelSource, samples each destination centre with point or bilinear filtering clamped to the
 * source rectangle, and encodes the result in the destination format. Surfaces without bytes are
 * skipped rather than failed.
 */
#include "platform/gfx/SurfaceOps.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx
{
namespace
{

// Writes one encoded pixel over every pixel of the rectangle.
void Splat(Surface& s, const Rect& r, const uint8_t* pixel, uint32_t bytes)
{
    // The non-const Bytes() is used, so the device core finishes queued draws and the content
    // version rises before any write.
    uint8_t* const base = s.Bytes();
    for (int32_t y = r.top; y < r.bottom; ++y)
    {
        uint8_t* row = base + size_t(y) * s.Pitch() + size_t(r.left) * bytes;
        for (int32_t x = r.left; x < r.right; ++x, row += bytes)
            std::memcpy(row, pixel, bytes);
    }
}

bool OnBlockGrid(const Rect& r, const Surface& s)
{
    auto onGrid = [](int32_t v, uint32_t size) { return v % 4 == 0 || uint32_t(v) == size; };
    return r.left % 4 == 0 && r.top % 4 == 0 && onGrid(r.right, s.Width()) && onGrid(r.bottom, s.Height());
}

Result CopyBytes(const Surface& src, const Rect& sr, Surface& dst, const Rect& dr)
{
    const FormatInfo& info = GetFormatInfo(src.GetFormat());
    // Block formats move whole 4x4 blocks, so both rectangles must start on the grid and end
    // either on it or at the surface edge.
    if (info.blockBytes && (!OnBlockGrid(sr, src) || !OnBlockGrid(dr, dst))) return Result::InvalidCall;
    const uint32_t unit = info.blockBytes ? 4 : 1;
    const uint32_t unitBytes = info.blockBytes ? info.blockBytes : info.bytesPerPixel;
    // Rounding up counts partial edge blocks: a block rectangle 10 wide and 6 tall copies 3 blocks
    // per row over 2 block rows. With unit 1 it is simply height rows of width times
    // bytesPerPixel.
    const uint32_t rows = (uint32_t(sr.Height()) + unit - 1) / unit;
    const size_t rowBytes = size_t((uint32_t(sr.Width()) + unit - 1) / unit) * unitBytes;
    const uint8_t* const source = src.Bytes();
    uint8_t* const target = dst.Bytes();
    for (uint32_t i = 0; i < rows; ++i)
    {
        const uint8_t* from =
            source + size_t(sr.top / unit + i) * src.Pitch() + size_t(sr.left / unit) * unitBytes;
        uint8_t* to = target + size_t(dr.top / unit + i) * dst.Pitch() + size_t(dr.left / unit) * unitBytes;
        // memmove rather than memcpy, because source and destination may be the same surface with
        // overlapping rectangles.
        std::memmove(to, from, rowBytes);
    }
    return Result::Ok;
}

// A surface's pixels as one read takes them: asking the surface for its bytes
// may bring them back from a backend, which is no work for every pixel.
struct PixelSource
{
    explicit PixelSource(const Surface& s)
        : bytes(s.Bytes()), pitch(s.Pitch()), format(s.GetFormat()),
          bytesPerPixel(GetFormatInfo(s.GetFormat()).bytesPerPixel)
    {
    }
    ColorValue Pixel(int32_t x, int32_t y) const
    {
        ColorValue c;
        DecodeColor(format, bytes + size_t(y) * pitch + size_t(x) * bytesPerPixel, c);
        return c;
    }

    const uint8_t* bytes;
    uint32_t pitch;
    Format format;
    uint32_t bytesPerPixel;
};

ColorValue Mix(const ColorValue& a, const ColorValue& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sample at a position in source pixels (pixel centres at .5), clamped to `sr`.
ColorValue Sample(const PixelSource& s, const Rect& sr, float u, float v, bool linear)
{
    if (!linear)
    {
        // Point filtering takes the pixel that contains the sample position: u 2.7 floors to
        // column 2.
        int32_t x = std::clamp(int32_t(std::floor(u)), sr.left, sr.right - 1);
        int32_t y = std::clamp(int32_t(std::floor(v)), sr.top, sr.bottom - 1);
        return s.Pixel(x, y);
    }
    // The half-pixel shift puts pixel centres on integers. For example, u 3.0 gives fx 2.5, x0 2
    // and tx 0.5, which blends columns 2 and 3 equally. Neighbours past the rectangle clamp to its
    // edge pixels.
    const float fx = u - 0.5f;
    const float fy = v - 0.5f;
    const int32_t x0 = int32_t(std::floor(fx));
    const int32_t y0 = int32_t(std::floor(fy));
    const float tx = fx - float(x0);
    const float ty = fy - float(y0);
    auto at = [&](int32_t x, int32_t y)
    { return s.Pixel(std::clamp(x, sr.left, sr.right - 1), std::clamp(y, sr.top, sr.bottom - 1)); };
    return Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

} // namespace

Rect Intersect(const Rect& a, const Rect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect ClipRect(const Rect& r, uint32_t width, uint32_t height)
{
    return Intersect(r, Rect{0, 0, int32_t(width), int32_t(height)});
}

bool IsEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

Rect WholeRect(const Surface& s)
{
    return {0, 0, int32_t(s.Width()), int32_t(s.Height())};
}

bool RectInside(const Rect& r, const Surface& s)
{
    return !IsEmpty(r) && r.left >= 0 && r.top >= 0 && uint32_t(r.right) <= s.Width() &&
           uint32_t(r.bottom) <= s.Height();
}

bool FillColor(Surface& s, const Rect& r, const ColorValue& c)
{
    uint8_t pixel[16];
    // The colour is encoded once, before the loop. An unsupported format returns false before any
    // byte is touched.
    if (!EncodeColor(s.GetFormat(), c, pixel)) return false;
    // The fill is clipped rather than rejected. A rectangle partly outside fills only the overlap,
    // and one wholly outside still returns true.
    Rect clipped = ClipRect(r, s.Width(), s.Height());
    if (!IsEmpty(clipped) && s.ByteSize())
        Splat(s, clipped, pixel, GetFormatInfo(s.GetFormat()).bytesPerPixel);
    return true;
}

Result CopyRect(const Surface& src, const Rect& sr, Surface& dst, const Rect& dr, TextureFilter filter)
{
    if (!src.ByteSize() || !dst.ByteSize()) return Result::Ok; // surfaces without memory: nothing to move
    const bool sameSize = sr.Width() == dr.Width() && sr.Height() == dr.Height();
    // Only this raw path handles block formats; the conversion path below decodes single pixels.
    if (src.GetFormat() == dst.GetFormat() && sameSize) return CopyBytes(src, sr, dst, dr);
    const PixelSource source(src);
    ColorValue probe;
    // Decoding one source pixel tests, before any destination write, whether the source format can
    // be decoded at all.
    if (!DecodeColor(src.GetFormat(), source.bytes, probe) || !CanEncodeColor(dst.GetFormat()))
        return Result::InvalidCall;
    // Same-size conversions always point-sample. Each destination centre lands on a source centre,
    // so tx and ty would be 0 and blending would change nothing.
    const bool linear = filter == TextureFilter::Linear && !sameSize;
    const uint32_t bytes = GetFormatInfo(dst.GetFormat()).bytesPerPixel;
    // The scale is source pixels per destination pixel. Shrinking 8 to 4 gives sx 2, so
    // destination column 1 samples u = left + 1.5 * 2 = left + 3.
    const float sx = float(sr.Width()) / float(dr.Width());
    const float sy = float(sr.Height()) / float(dr.Height());
    uint8_t* const target = dst.Bytes();
    for (int32_t y = dr.top; y < dr.bottom; ++y)
    {
        uint8_t* out = target + size_t(y) * dst.Pitch() + size_t(dr.left) * bytes;
        const float v = float(sr.top) + (float(y - dr.top) + 0.5f) * sy;
        for (int32_t x = dr.left; x < dr.right; ++x, out += bytes)
        {
            const float u = float(sr.left) + (float(x - dr.left) + 0.5f) * sx;
            // The encode result is not checked, because CanEncodeColor already accepted the
            // destination format above.
            EncodeColor(dst.GetFormat(), Sample(source, sr, u, v, linear), out);
        }
    }
    return Result::Ok;
}

} // namespace gfx
