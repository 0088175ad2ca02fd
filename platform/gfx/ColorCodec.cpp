/*
 * Converts single pixels between uncompressed formats and four floats (r, g, b, a), plus
 * depth/stencil pixels and 16-bit half floats. Integer channels go through Unorm (float to n-bit,
 * clamped and rounded) and FromUnorm (n-bit to float, table-driven for 8 bits). Most packed 16-
 * and 32-bit formats are described by a Packed layout, so DecodeColor and EncodeColor share one
 * shift-and-mask loop for them, with the 8-bit ARGB formats taking a faster path first. The
 * remaining formats have a case each. CanEncodeColor asks EncodeColor itself, so the two stay in
 * agreement.
 */
#include "platform/gfx/ColorCodec.h"

#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace gfx
{
namespace
{

uint32_t Unorm(float v, uint32_t bits)
{
    // Shifting 1u by 32 is undefined, so 32-bit channels take the all-ones maximum directly.
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    // Comparisons with NaN are false, so NaN and every value at or below zero map to 0.
    if (!(v > 0.0f)) // also NaN
        return 0;
    if (v >= 1.0f) return max;
    // Rounds to nearest in double so 32-bit maxima keep their precision. For example, 0.5 at 8
    // bits gives 0.5 * 255 + 0.5 = 128.
    return uint32_t(double(v) * max + 0.5);
}

constexpr float UnormToFloat(uint32_t v, uint32_t max)
{
    // Exact at both ends: 0 gives 0.0 and max gives 1.0.
    return float(double(v) / max);
}

// Eight-bit channels are nearly every channel decoded; a division for each is most of a pixel's cost.
constexpr auto kUnorm8 = []
{
    std::array<float, 256> table{};
    for (uint32_t v = 0; v < 256; ++v)
        table[v] = UnormToFloat(v, 255);
    return table;
}();

float FromUnorm(uint32_t v, uint32_t bits)
{
    // Masks to a byte, so the table index stays in range even when higher bits are set.
    if (bits == 8) return kUnorm8[v & 0xFF];
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return UnormToFloat(v, max);
}

// memcpy allows unaligned pixel addresses and avoids aliasing problems, and it reads in host byte
// order.
template <class T> T Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void Store(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Packed layouts: bit position and width of each channel (alpha, red, green, blue).
struct Packed
{
    // Bytes per pixel, between 2 and 4. Both arrays are indexed alpha, red, green, blue, and a
    // width of 0 marks a channel the format lacks.
    uint8_t bytes;
    uint8_t shift[4];
    uint8_t width[4];
};

// Fills p and returns true only for the packed formats listed; every other format is left to the
// explicit cases of the callers.
bool PackedLayout(Format f, Packed& p)
{
    switch (f)
    {
    case Format::A8R8G8B8:
        p = {4, {24, 16, 8, 0}, {8, 8, 8, 8}};
        return true;
    case Format::X8R8G8B8:
        p = {4, {24, 16, 8, 0}, {0, 8, 8, 8}};
        return true;
    case Format::A8B8G8R8:
        p = {4, {24, 0, 8, 16}, {8, 8, 8, 8}};
        return true;
    case Format::X8B8G8R8:
        p = {4, {24, 0, 8, 16}, {0, 8, 8, 8}};
        return true;
    case Format::R8G8B8:
        p = {3, {0, 16, 8, 0}, {0, 8, 8, 8}};
        return true;
    case Format::R5G6B5:
        p = {2, {0, 11, 5, 0}, {0, 5, 6, 5}};
        return true;
    case Format::X1R5G5B5:
        p = {2, {15, 10, 5, 0}, {0, 5, 5, 5}};
        return true;
    case Format::A1R5G5B5:
        p = {2, {15, 10, 5, 0}, {1, 5, 5, 5}};
        return true;
    case Format::A4R4G4B4:
        p = {2, {12, 8, 4, 0}, {4, 4, 4, 4}};
        return true;
    case Format::A2R10G10B10:
        p = {4, {30, 20, 10, 0}, {2, 10, 10, 10}};
        return true;
    case Format::A2B10G10R10:
        p = {4, {30, 0, 10, 20}, {2, 10, 10, 10}};
        return true;
    default:
        return false;
    }
}

// Builds the word least significant byte first, whatever the host order, so 3-byte pixels read the
// same as 2- and 4-byte ones.
uint32_t LoadBytes(const uint8_t* in, uint32_t n)
{
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v |= uint32_t(in[i]) << (8 * i);
    return v;
}

// Mirror of LoadBytes, writing only n bytes so a 3-byte pixel never touches the byte after it.
void StoreBytes(uint8_t* out, uint32_t v, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        out[i] = uint8_t(v >> (8 * i));
}

float Luminance(const ColorValue& c)
{
    // These are the Rec. 709 luma weights, used when a colour must collapse to one luminance
    // channel.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

} // namespace

ColorValue ArgbToColor(uint32_t argb)
{
    // ColorValue is built as {r, g, b, a}, so alpha, taken from the top byte, comes last.
    return {FromUnorm(argb >> 16 & 0xFF, 8), FromUnorm(argb >> 8 & 0xFF, 8), FromUnorm(argb & 0xFF, 8),
            FromUnorm(argb >> 24, 8)};
}

uint32_t ColorToArgb(const ColorValue& c)
{
    return MakeArgb(Unorm(c.a, 8), Unorm(c.r, 8), Unorm(c.g, 8), Unorm(c.b, 8));
}

bool DecodeColor(Format f, const uint8_t* in, ColorValue& out)
{
    // Back buffers, render targets and most textures: every stretch and read-back decodes them by the pixel.
    if (f == Format::A8R8G8B8 || f == Format::X8R8G8B8)
    {
        out = ArgbToColor(Load<uint32_t>(in));
        // The top byte of an X format holds no alpha, so it reads as opaque whatever it contains.
        if (f == Format::X8R8G8B8) out.a = 1.0f;
        return true;
    }
    Packed p;
    if (PackedLayout(f, p))
    {
        uint32_t v = LoadBytes(in, p.bytes);
        // Pointers in layout order (a, r, g, b) let one loop fill whichever fields the layout
        // describes.
        float* channels[4] = {&out.a, &out.r, &out.g, &out.b};
        for (int i = 0; i < 4; ++i)
            *channels[i] =
                p.width[i] ? FromUnorm(v >> p.shift[i] & ((1u << p.width[i]) - 1), p.width[i]) : 1.0f;
        return true;
    }
    switch (f)
    {
    case Format::A8:
        // An alpha-only format reads with black colour.
        out = {0, 0, 0, FromUnorm(in[0], 8)};
        return true;
    case Format::L8:
        out.r = out.g = out.b = FromUnorm(in[0], 8), out.a = 1;
        return true;
    case Format::A8L8:
        out.r = out.g = out.b = FromUnorm(in[0], 8), out.a = FromUnorm(in[1], 8);
        return true;
    case Format::L16:
        out.r = out.g = out.b = FromUnorm(Load<uint16_t>(in), 16), out.a = 1;
        return true;
    case Format::G16R16:
        // The first 16-bit word is red and the second green; blue and alpha default to 1.
        out = {FromUnorm(Load<uint16_t>(in), 16), FromUnorm(Load<uint16_t>(in + 2), 16), 1, 1};
        return true;
    case Format::A16B16G16R16:
        out = {FromUnorm(Load<uint16_t>(in), 16), FromUnorm(Load<uint16_t>(in + 2), 16),
               FromUnorm(Load<uint16_t>(in + 4), 16), FromUnorm(Load<uint16_t>(in + 6), 16)};
        return true;
    case Format::R16F:
        out = {HalfToFloat(Load<uint16_t>(in)), 1, 1, 1};
        return true;
    case Format::G16R16F:
        out = {HalfToFloat(Load<uint16_t>(in)), HalfToFloat(Load<uint16_t>(in + 2)), 1, 1};
        return true;
    case Format::A16B16G16R16F:
        out = {HalfToFloat(Load<uint16_t>(in)), HalfToFloat(Load<uint16_t>(in + 2)),
               HalfToFloat(Load<uint16_t>(in + 4)), HalfToFloat(Load<uint16_t>(in + 6))};
        return true;
    case Format::R32F:
        out = {Load<float>(in), 1, 1, 1};
        return true;
    case Format::G32R32F:
        out = {Load<float>(in), Load<float>(in + 4), 1, 1};
        return true;
    case Format::A32B32G32R32F:
        out = {Load<float>(in), Load<float>(in + 4), Load<float>(in + 8), Load<float>(in + 12)};
        return true;
    default:
        return false;
    }
}

bool EncodeColor(Format f, const ColorValue& c, uint8_t* out)
{
    if (f == Format::A8R8G8B8 || f == Format::X8R8G8B8)
    {
        // Unused bits of X formats read back as opaque.
        Store(out, f == Format::X8R8G8B8 ? ColorToArgb(c) | 0xFF000000u : ColorToArgb(c));
        return true;
    }
    Packed p;
    if (PackedLayout(f, p))
    {
        const float channels[4] = {c.a, c.r, c.g, c.b};
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            if (p.width[i])
                v |= Unorm(channels[i], p.width[i]) << p.shift[i];
            else if (i == 0 && p.bytes == 4)
                v |= 0xFFu << p.shift[0]; // unused bits of X formats read back as opaque
        StoreBytes(out, v, p.bytes);
        return true;
    }
    switch (f)
    {
    case Format::A8:
        out[0] = uint8_t(Unorm(c.a, 8));
        return true;
    case Format::L8:
        // Luminance formats store the weighted sum of r, g and b rather than any single channel.
        out[0] = uint8_t(Unorm(Luminance(c), 8));
        return true;
    case Format::A8L8:
        out[0] = uint8_t(Unorm(Luminance(c), 8));
        out[1] = uint8_t(Unorm(c.a, 8));
        return true;
    case Format::L16:
        Store(out, uint16_t(Unorm(Luminance(c), 16)));
        return true;
    case Format::G16R16:
        Store(out, uint16_t(Unorm(c.r, 16)));
        Store(out + 2, uint16_t(Unorm(c.g, 16)));
        return true;
    case Format::A16B16G16R16:
        Store(out, uint16_t(Unorm(c.r, 16)));
        Store(out + 2, uint16_t(Unorm(c.g, 16)));
        Store(out + 4, uint16_t(Unorm(c.b, 16)));
        Store(out + 6, uint16_t(Unorm(c.a, 16)));
        return true;
    case Format::A16B16G16R16F:
        // Each case writes its own upper channels and falls through to the narrower formats for
        // the rest, so A16B16G16R16F ends up writing all four halves.
        Store(out + 4, FloatToHalf(c.b)), Store(out + 6, FloatToHalf(c.a));
        [[fallthrough]];
    case Format::G16R16F:
        Store(out + 2, FloatToHalf(c.g));
        [[fallthrough]];
    case Format::R16F:
        Store(out, FloatToHalf(c.r));
        return true;
    case Format::A32B32G32R32F:
        Store(out + 8, c.b), Store(out + 12, c.a);
        [[fallthrough]];
    case Format::G32R32F:
        Store(out + 4, c.g);
        [[fallthrough]];
    case Format::R32F:
        Store(out, c.r);
        return true;
    default:
        return false;
    }
}

bool CanEncodeColor(Format f)
{
    // 16 bytes is the widest pixel written here (A32B32G32R32F). The default colour only probes
    // whether the format is accepted.
    uint8_t scratch[16];
    return EncodeColor(f, ColorValue{}, scratch);
}

bool EncodeDepthStencil(Format f, float depth, uint32_t stencil, bool writeDepth, bool writeStencil,
                        uint8_t* pixel)
{
    const FormatInfo& info = GetFormatInfo(f);
    if (info.formatClass != FormatClass::Depth) return false;
    // Two-byte depth formats carry no stencil, so writeStencil has no effect on them.
    if (info.bytesPerPixel == 2)
    {
        if (writeDepth) Store(pixel, uint16_t(Unorm(depth, 16)));
        return true;
    }
    // The existing word is read first so that the part not being written survives.
    uint32_t v = Load<uint32_t>(pixel);
    if (info.depthBits == 32)
    {
        if (writeDepth) v = Unorm(depth, 32);
    }
    else
    {
        // Depth takes the top 24 bits and stencil the low byte. For example, depth 1.0 gives
        // 0xFFFFFF << 8, with the stencil byte kept.
        if (writeDepth) v = (v & 0xFF) | Unorm(depth, 24) << 8;
        if (writeStencil && info.hasStencil) v = (v & ~0xFFu) | (stencil & 0xFF);
    }
    Store(pixel, v);
    return true;
}

uint16_t FloatToHalf(float f)
{
    uint32_t x;
    std::memcpy(&x, &f, sizeof x);
    // Moves the float's sign bit (bit 31) to the half's bit 15.
    const uint32_t sign = (x >> 16) & 0x8000;
    const uint32_t absBits = x & 0x7FFFFFFF;
    if (absBits > 0x7F800000) // NaN
        return uint16_t(sign | 0x7E00);
    if (absBits >= 0x477FF000) // rounds to beyond the largest half: infinity
        return uint16_t(sign | 0x7C00);
    if (absBits < 0x38800000) // below the smallest normal half: denormal or zero
    {
        float a;
        std::memcpy(&a, &absBits, sizeof a);
        // Scaling by 2^24 counts units of the smallest half denormal; nearbyint rounds in the
        // current mode (nearest-even by default). A result of 1024 carries naturally into the
        // smallest normal.
        return uint16_t(sign | uint32_t(std::nearbyint(a * 16777216.0f))); // a / 2^-24
    }
    // Round to nearest even on the 13 dropped mantissa bits.
    uint32_t rebiased = absBits - 0x38000000;
    uint32_t rounded = rebiased + 0xFFF + ((rebiased >> 13) & 1);
    return uint16_t(sign | (rounded >> 13));
}

float HalfToFloat(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000) << 16;
    const uint32_t exponent = (h >> 10) & 0x1F;
    const uint32_t mantissa = h & 0x3FF;
    float f;
    if (exponent == 0)
    {
        // Exponent 0 is zero or denormal, worth mantissa * 2^-24. Negating keeps the sign,
        // including -0.
        f = std::ldexp(float(mantissa), -24);
        return sign ? -f : f;
    }
    uint32_t bits =
        exponent == 31 ? sign | 0x7F800000 | mantissa << 13 : sign | (exponent + 112) << 23 | mantissa << 13;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace gfx
