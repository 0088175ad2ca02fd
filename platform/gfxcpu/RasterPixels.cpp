/*
 * Converts spans of pixels between red, green, blue, alpha floats and the colour-target formats
 * that have no fast path. Packed handles formats whose channels are bit fields of one 2- or 4-byte
 * word. Planar handles formats that store each channel as its own 16-bit unorm, half or float, in
 * red, green, blue, alpha order. Make turns a template's static Decode and Encode into a
 * PixelCodec, and FindPixelCodec returns the address of a function-local static that lives for the
 * whole run. Channels a format lacks decode as 1 and are never encoded.
 */
#include "platform/gfxcpu/RasterPixels.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfxcpu/RasterMath.h"

#include <cstring>

namespace gfx::raster
{
namespace
{

// memcpy reads a value at any alignment without aliasing the byte buffer.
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

uint32_t ToUnorm(float v, uint32_t max)
{
    // Clamps to 0..1 (NaN gives 0) and rounds: 0.5 with max 31 gives 15.5 + 0.5 = 16.
    return uint32_t(double(ClampFloat(v, 0.0f, 1.0f)) * max + 0.5);
}

// Packed unsigned-normalised channels: bit positions and widths of red, green,
// blue and alpha (width 0: absent).
template <int Bytes, int RS, int RW, int GS, int GW, int BS, int BW, int AS, int AW> struct Packed
{
    static constexpr int kShift[4] = {RS, GS, BS, AS};
    static constexpr int kWidth[4] = {RW, GW, BW, AW};

    static void Decode(const uint8_t* in, int32_t n, Rgba* out)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            uint32_t v = 0;
            // v starts at zero, so for 2-byte formats its upper bytes stay clear.
            std::memcpy(&v, in + i * Bytes, Bytes);
            for (int c = 0; c < 4; ++c)
            {
                // A width of 0 would make max 0, but the check below returns 1 before any
                // division. A 5-bit field holding 31 decodes to exactly 1.
                const uint32_t max = (1u << kWidth[c]) - 1;
                out[i][c] = kWidth[c] ? float(double(v >> kShift[c] & max) / max) : 1.0f;
            }
        }
    }

    static void Encode(const Rgba* in, int32_t n, uint8_t* out)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c)
                if (kWidth[c]) v |= ToUnorm(in[i][c], (1u << kWidth[c]) - 1) << kShift[c];
            std::memcpy(out + i * Bytes, &v, Bytes);
        }
    }
};

// Channels in red, green, blue, alpha order, each a 16-bit unsigned-normalised
// value, a half or a float.
enum class Element
{
    Unorm16,
    Half,
    Float,
};

template <Element E, int Channels> struct Planar
{
    static constexpr int kSize = E == Element::Float ? 4 : 2;

    static void Decode(const uint8_t* in, int32_t n, Rgba* out)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
            {
                // Channels are interleaved per pixel: channel c of pixel i sits at element i *
                // Channels + c.
                const uint8_t* p = in + (i * Channels + c) * kSize;
                if (c >= Channels)
                    out[i][c] = 1.0f;
                else if constexpr (E == Element::Unorm16)
                    out[i][c] = float(double(Load<uint16_t>(p)) / 65535.0);
                else if constexpr (E == Element::Half)
                    out[i][c] = HalfToFloat(Load<uint16_t>(p));
                else
                    out[i][c] = Load<float>(p);
            }
    }

    static void Encode(const Rgba* in, int32_t n, uint8_t* out)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int c = 0; c < Channels; ++c)
            {
                uint8_t* p = out + (i * Channels + c) * kSize;
                if constexpr (E == Element::Unorm16)
                    Store(p, uint16_t(ToUnorm(in[i][c], 65535)));
                else if constexpr (E == Element::Half)
                    Store(p, FloatToHalf(in[i][c]));
                else
                    Store(p, in[i][c]);
            }
    }
};

template <class Codec> constexpr PixelCodec Make(int32_t bytes)
{
    return {bytes, &Codec::Decode, &Codec::Encode};
}

} // namespace

const PixelCodec* FindPixelCodec(Format format)
{
    // The arguments after the byte count are the shift and width of red, green, blue and alpha.
    // R5G6B5 puts red at bit 11 (5 bits), green at bit 5 (6 bits) and blue at bit 0, and has no
    // alpha.
    static constexpr PixelCodec r5g6b5 = Make<Packed<2, 11, 5, 5, 6, 0, 5, 0, 0>>(2);
    static constexpr PixelCodec x1r5g5b5 = Make<Packed<2, 10, 5, 5, 5, 0, 5, 0, 0>>(2);
    static constexpr PixelCodec a1r5g5b5 = Make<Packed<2, 10, 5, 5, 5, 0, 5, 15, 1>>(2);
    static constexpr PixelCodec a4r4g4b4 = Make<Packed<2, 8, 4, 4, 4, 0, 4, 12, 4>>(2);
    static constexpr PixelCodec a2r10g10b10 = Make<Packed<4, 20, 10, 10, 10, 0, 10, 30, 2>>(4);
    static constexpr PixelCodec a2b10g10r10 = Make<Packed<4, 0, 10, 10, 10, 20, 10, 30, 2>>(4);
    static constexpr PixelCodec g16r16 = Make<Planar<Element::Unorm16, 2>>(4);
    static constexpr PixelCodec a16b16g16r16 = Make<Planar<Element::Unorm16, 4>>(8);
    static constexpr PixelCodec r16f = Make<Planar<Element::Half, 1>>(2);
    static constexpr PixelCodec g16r16f = Make<Planar<Element::Half, 2>>(4);
    static constexpr PixelCodec a16b16g16r16f = Make<Planar<Element::Half, 4>>(8);
    static constexpr PixelCodec r32f = Make<Planar<Element::Float, 1>>(4);
    static constexpr PixelCodec g32r32f = Make<Planar<Element::Float, 2>>(8);
    static constexpr PixelCodec a32b32g32r32f = Make<Planar<Element::Float, 4>>(16);
    // Every other format gets null, so WriteGeneric drops its spans.
    switch (format)
    {
    case Format::R5G6B5:
        return &r5g6b5;
    case Format::X1R5G5B5:
        return &x1r5g5b5;
    case Format::A1R5G5B5:
        return &a1r5g5b5;
    case Format::A4R4G4B4:
        return &a4r4g4b4;
    case Format::A2R10G10B10:
        return &a2r10g10b10;
    case Format::A2B10G10R10:
        return &a2b10g10r10;
    case Format::G16R16:
        return &g16r16;
    case Format::A16B16G16R16:
        return &a16b16g16r16;
    case Format::R16F:
        return &r16f;
    case Format::G16R16F:
        return &g16r16f;
    case Format::A16B16G16R16F:
        return &a16b16g16r16f;
    case Format::R32F:
        return &r32f;
    case Format::G32R32F:
        return &g32r32f;
    case Format::A32B32G32R32F:
        return &a32b32g32r32f;
    default:
        return nullptr;
    }
}

} // namespace gfx::raster
