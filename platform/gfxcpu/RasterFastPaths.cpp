#include "platform/gfxcpu/RasterFastPaths.h"

#include "platform/gfx/RenderStates.h"
#include "platform/gfxcpu/RasterSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx::raster
{
namespace
{

// The blends with a fused form; each gives the same bytes as the general blend.
enum class Mix
{
    Replace,       // no blending
    Alpha,         // SrcAlpha, InvSrcAlpha
    Premultiplied, // One, InvSrcAlpha
    Additive,      // One, One
    AlphaAdditive, // SrcAlpha, One
};

// Each rounds once, as the general blend does: the sum of products first.
template <Mix M> U16x8 MixPair(U16x8 src, U16x8 dst)
{
    if constexpr (M == Mix::Replace)
        return src;
    else if constexpr (M == Mix::Additive)
        return AddSat(src, dst);
    else
    {
        const U16x8 alpha = SplatAlpha(src);
        if constexpr (M == Mix::Alpha) // at most 255 * 255: no overflow, no clamp
            return Div255(src * alpha + dst * Complement(alpha));
        else if constexpr (M == Mix::Premultiplied)
            return AddSat(src, Mul255(dst, Complement(alpha)));
        else
            return AddSat(Mul255(src, alpha), dst);
    }
}

const U16x8 kWhitePair = Splat16(255);

// Pixels i and i + 1 of a texel row; `single` reads only the first, which may
// be the row's last.
U16x8 RunPair(const uint8_t* run, int32_t i, bool single, U16x8 orMask)
{
    uint64_t two = 0;
    std::memcpy(&two, run + size_t(i) * 4, single ? 4 : 8);
    return Widen(single ? two | two << 32 : two) | orMask;
}

// The colours of pixels i and i + 1 of a span.
U16x8 ColourPair(const SpanColor& c, int32_t i)
{
    U16x8 v;
    std::memcpy(&v, c.lanes + size_t(i) * 4, sizeof v);
    return v;
}

// Where the span's texels come from.
struct Texels
{
    const uint8_t* run = nullptr; // consecutive texels of one row, one a pixel
    const uint32_t* gathered = nullptr;
    bool constant = false; // one texel for every pixel
    uint32_t texel = 0xFFFFFFFFu;
    U16x8 orMask{};

    // The texels of pixels i and i + 1; `single` reads only the first.
    U16x8 Pair(int32_t i, bool single) const
    {
        if (gathered) return LoadPair(gathered + i);
        return RunPair(run, i, single, orMask);
    }
};

// Whether coordinates start + step * i (i below count), in 1/256 texel of an
// axis `size` texels long, advance exactly one texel a pixel; `first` receives
// the first one's sub-texel position. The same arithmetic as ToSubTexels.
bool OneTexelAPixel(float start, float step, int32_t size, int32_t count, int32_t& first)
{
    const float scale = float(size) * 256.0f;
    first = ToSubTexel(start, size);
    if (step * scale != 256.0f || std::fabs(start * scale) >= 2097152.0f) return false;
    // With a power of two the scaling is exact; from a whole sub-texel start
    // every sum is then exact too (all below 2^22 sub-texels).
    if ((size & (size - 1)) == 0 && start * scale == float(first)) return true;
    constexpr float kMagic = 12582912.0f;
    bool exact = true;
    for (int32_t i = 1; i < count; ++i)
    {
        const float rounded = (start + step * float(i)) * scale + kMagic;
        int32_t bits;
        std::memcpy(&bits, &rounded, 4);
        exact &= bits - 0x4B400000 == first + 256 * i;
    }
    return exact;
}

// The first stage's texels for the span. Exactly what the general sampler gives:
// a 1x1 level is one texel, and a span that steps one texel a pixel along a row,
// on texel centres when filtered, reads the row itself.
Texels SpanTexels(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t count,
                  SpanScratch& s)
{
    const int32_t n = (count + 1) & ~1; // whole pairs
    Texels t;
    const Stage& st = program.stages[0];
    const Sampler& sampler = st.sampler;
    if (sampler.kind == TextureKind::None)
    {
        t.constant = true;
        return t;
    }
    const TexelLevel& level = sampler.Level(0, sampler.firstLevel);
    if (SamplesUniform(sampler, level))
    {
        t.texel = level.uniformTexel | sampler.orMask;
        t.constant = true;
        return t;
    }
    const Plane* planes = p.Planes() + kFirstAttributePlane + st.coordFirst;
    const float startU = float(planes[0].At(x, y)), stepU = float(planes[0].dx);
    const float startV = float(planes[1].At(x, y)), stepV = float(planes[1].dx);
    const bool linear = sampler.magLinear;
    int32_t sx = 0, sy = 0;
    if (stepV == 0.0f && OneTexelAPixel(startU, stepU, level.width, count, sx))
    {
        sy = ToSubTexel(startV, level.height);
        const int32_t first = (sx - (linear ? 128 : 0)) >> 8;
        const int32_t row = (sy - (linear ? 128 : 0)) >> 8;
        const bool centred = !linear || ((sx & 255) == 128 && (sy & 255) == 128);
        if (centred && first >= 0 && first + count <= level.width && row >= 0 && row < level.height)
        {
            t.run = level.texels + size_t(row) * size_t(level.pitch) + size_t(first) * 4;
            t.orMask = LoadPair(sampler.orMask, sampler.orMask);
            return t;
        }
    }
    for (int32_t i = 0; i < n; ++i)
    {
        s.u[i] = startU + stepU * float(i);
        s.v[i] = startV + stepV * float(i);
    }
    SampleLevel(sampler, level, linear, s.u, s.v, nullptr, n, s.texels);
    t.gathered = s.texels;
    return t;
}

// The bits of a texel pair that must be zero for the blend to leave the target
// as it is: the alpha where the source counts by its alpha, else every bit
// (the source is added). None for a plain write.
template <Mix M>
constexpr uint64_t kInvisibleBits = M == Mix::Replace                            ? 0
                                    : M == Mix::Alpha || M == Mix::AlphaAdditive ? 0xFF000000FF000000u
                                                                                 : ~uint64_t(0);

// Texels the blend may skip where they are invisible (glyphs are mostly
// clear): the run with its alpha mask, or null when none can be.
template <Mix M> const uint8_t* SkippableRun(const uint8_t* run, uint32_t orMask)
{
    constexpr uint64_t bits = kInvisibleBits<M>;
    return bits != 0 && (uint64_t(orMask) & bits) == 0 ? run : nullptr;
}

// The quads of a span of four pixels or more (see Blend32); with `Skip`, the
// quads whose texels are invisible where the target holds what the blend
// would write back are left alone.
template <Mix M, bool Skip, class Source>
void BlendQuads(uint8_t* out, int32_t n, uint64_t opaque, Source& source, const uint8_t* texels)
{
    const U32x4 opaqueQuad = QuadOf(uint32_t(opaque));
    const auto untouched = [&](int32_t i)
    {
        if constexpr (!Skip || kInvisibleBits<M> == 0) return false; // a plain write skips nothing
        uint64_t t[2];
        std::memcpy(t, texels + size_t(i) * 4, 16);
        if (((t[0] | t[1]) & kInvisibleBits<M>) != 0) return false;
        uint64_t d[2];
        std::memcpy(d, out + size_t(i) * 4, 16);
        return (d[0] & d[1] & opaque) == opaque;
    };
    const auto quad = [&](int32_t i)
    {
        U16x8 first, second;
        WidenQuad(LoadQuad(out + size_t(i) * 4), first, second);
        return NarrowQuad(MixPair<M>(source(i, false), first), MixPair<M>(source(i + 2, false), second)) |
               opaqueQuad;
    };
    const int32_t last = n - 4;
    const bool tail = (n & 3) != 0 && !untouched(last);
    U32x4 tailWords{};
    if (tail) tailWords = quad(last);
    for (int32_t i = 0; i <= last; i += 4)
        if (!untouched(i)) StoreQuad(out + size_t(i) * 4, quad(i));
    if (tail) StoreQuad(out + size_t(last) * 4, tailWords);
}

// Shades the span: source(i, single) gives the colours of pixels i and i + 1
// (i alone when single). A target without alpha is written opaque; what its
// alpha byte held only ever reaches the alpha of the result, since no fused
// blend reads the destination's alpha. Where `texels` (the span's own texel
// run) holds four invisible texels the target is left alone, when it already
// holds what the blend would write back: exactly so, since a modulated texel
// of zero stays zero and the blends give the destination back unchanged.
// Four pixels go at a time; the last four of a span whose width is not a
// multiple of four are blended first, from the target as it was, and stored
// last over what the others wrote there: each pixel's result depends on
// nothing but its own source and destination, so the overlap is written twice
// with the same bytes.
template <Mix M, class Source>
void Blend32(uint8_t* out, int32_t n, uint64_t opaque, Source source, const uint8_t* texels = nullptr)
{
    if (n < 4)
    {
        if (n >= 2)
        {
            uint64_t d;
            std::memcpy(&d, out, 8);
            const uint64_t r = Narrow(MixPair<M>(source(0, false), Widen(d))) | opaque;
            std::memcpy(out, &r, 8);
        }
        if (n & 1) // the last pixel alone
        {
            uint32_t one;
            std::memcpy(&one, out + size_t(n - 1) * 4, 4);
            const uint32_t r = uint32_t(Narrow(MixPair<M>(source(n - 1, true), LoadPair(one, one))) | opaque);
            std::memcpy(out + size_t(n - 1) * 4, &r, 4);
        }
        return;
    }
    if (kInvisibleBits<M> != 0 && texels)
        BlendQuads<M, true>(out, n, opaque, source, texels);
    else
        BlendQuads<M, false>(out, n, opaque, source, nullptr);
}

// Rows of one colour (panels, boxes): as Blend32 gives them, eight pixels a
// step where the rows are that wide.
template <Mix M>
void BlendColourRows(uint8_t* out, size_t pitch, int32_t rows, int32_t n, uint64_t opaque, U16x8 colour)
{
    const auto source = [colour](int32_t, bool) { return colour; };
    if (n < 8)
    {
        for (int32_t r = 0; r < rows; ++r, out += pitch)
            Blend32<M>(out, n, opaque, source);
        return;
    }
    const U32x4 opaqueQuad = QuadOf(uint32_t(opaque));
    const auto quad = [&](const uint8_t* at)
    {
        U16x8 first, second;
        WidenQuad(LoadQuad(at), first, second);
        return NarrowQuad(MixPair<M>(colour, first), MixPair<M>(colour, second)) | opaqueQuad;
    };
    const int32_t last = n - 4; // a ragged end is blended first, as Blend32 does
    const bool ragged = (n & 3) != 0;
    for (int32_t r = 0; r < rows; ++r, out += pitch)
    {
        U32x4 tail{};
        if (ragged) tail = quad(out + size_t(last) * 4);
        int32_t i = 0;
        for (; i + 8 <= n; i += 8)
        {
            const U32x4 a = quad(out + size_t(i) * 4), b = quad(out + size_t(i) * 4 + 16);
            StoreQuad(out + size_t(i) * 4, a);
            StoreQuad(out + size_t(i) * 4 + 16, b);
        }
        if (i + 4 <= n) StoreQuad(out + size_t(i) * 4, quad(out + size_t(i) * 4));
        if (ragged) StoreQuad(out + size_t(last) * 4, tail);
    }
}

// The bits a write sets in a target without alpha.
uint64_t OpaqueBits(const ColorTarget& target)
{
    return target.hasAlpha ? 0 : 0xFF000000FF000000u;
}

// Texture times diffuse, or either alone, blended into a 32-bit target.
template <Mix M, bool Textured, bool Modulated>
void ShadeSprite(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    if (p.perspective) return ShadeGeneral(program, p, y, x, n, s);
    const int32_t even = (n + 1) & ~1;

    // The diffuse colour: one pair for the whole span when it does not change.
    constexpr bool kDiffuse = !Textured || Modulated;
    const bool interpolated = kDiffuse && !p.flatDiffuse;
    U16x8 diffuse = Splat16(255);
    if (kDiffuse && p.flatDiffuse) diffuse = LoadPair(p.diffuse, p.diffuse);
    if (interpolated) InterpolateColor(p, program.layout.diffuse, y, x, even, s, s.diffuse);
    Texels texels;
    if constexpr (Textured)
    {
        texels = SpanTexels(program, p, y, x, n, s);
        if (texels.constant)
        {
            const U16x8 texel = LoadPair(texels.texel, texels.texel);
            diffuse = Modulated ? Mul255(texel, diffuse) : texel;
            if (interpolated)
                for (int32_t i = 0; i < even / 2; ++i)
                    s.diffuse.SetPair(i, Mul255(texel, s.diffuse.Pair(i)));
        }
    }
    const ColorTarget& target = program.color;
    uint8_t* out = target.bits + size_t(y) * size_t(target.pitch) + size_t(x) * 4;
    const uint64_t opaque = OpaqueBits(target);
    s.samples += uint64_t(n);

    if (!Textured || texels.constant)
    {
        if (interpolated)
            return Blend32<M>(out, n, opaque, [&](int32_t i, bool) { return ColourPair(s.diffuse, i); });
        return Blend32<M>(out, n, opaque, [&](int32_t, bool) { return diffuse; });
    }
    // Texels times one colour; white changes nothing.
    const bool white = !interpolated && std::memcmp(&diffuse, &kWhitePair, sizeof diffuse) == 0;
    const uint8_t* skippable =
        texels.run ? SkippableRun<M>(texels.run, program.stages[0].sampler.orMask) : nullptr;
    if (!Modulated || white)
        return Blend32<M>(
            out, n, opaque, [&](int32_t i, bool single) { return texels.Pair(i, single); }, skippable);
    if (!interpolated)
        return Blend32<M>(
            out, n, opaque, [&](int32_t i, bool single) { return Mul255(texels.Pair(i, single), diffuse); },
            skippable);
    Blend32<M>(
        out, n, opaque,
        [&](int32_t i, bool single) { return Mul255(texels.Pair(i, single), ColourPair(s.diffuse, i)); },
        skippable);
}

// Whether v steps exactly one texel row a target row, every row rounding to
// the first's sub-texel plus 256 a row, given the first and last rows' scaled
// v (`first`, `last`) within the rounding's range. With a power-of-two height
// the scaling is exact and one row's step is exactly 256 sub-texels; each
// product then differs from that straight line only by the rounding of v to
// a double and to a float, under 2^-23 of its size. When the first product
// lies that close, twice over, to a whole sub-texel, every row rounds onto
// the line.
bool StepsOneTexelRow(const Plane& v, int32_t height, float first, float last)
{
    if (v.dx != 0 || (height & (height - 1)) != 0 || v.dy * double(height) != 1.0) return false;
    const double bound = (std::max(std::fabs(double(first)), std::fabs(double(last))) + 1.0) * 0x1p-23;
    const double whole = std::nearbyint(double(first));
    return std::fabs(double(first) - whole) + 2.0 * bound < 0.5;
}

// The texel rows (from `texels` on) that target rows from..to read, as
// ToSubTexel places them, up to the first row whose texel row is outside the
// level or, filtered, off texel centres: returns how many were found.
int32_t FindTexelRows(const Plane& v, int32_t x, int32_t from, int32_t to, int32_t height, bool linear,
                      const uint8_t* texels, size_t texelPitch, const uint8_t** runs)
{
    const int32_t bias = linear ? 128 : 0, fraction = linear ? 255 : 0;
    const float scale = float(height) * 256.0f;
    const int32_t offset = 0x4B400000 + bias;
    const auto product = [&](int32_t y) { return float(v.At(x, y)) * scale; };
    const auto subTexel = [offset](float product) // as ToSubTexel rounds within range, less the bias
    {
        const float rounded = product + 12582912.0f;
        int32_t bits;
        std::memcpy(&bits, &rounded, 4);
        return bits - offset;
    };
    const auto inside = [&](int32_t y)
    {
        const float at = product(y);
        return std::fabs(at) < 4194304.0f && uint32_t(subTexel(at) >> 8) < uint32_t(height);
    };
    // v and every rounding after it are monotonic down the rows, so what
    // holds for the first and the last row holds for those between: the
    // rounding within range, the texel row inside the level.
    if (inside(from) && inside(to))
    {
        if (StepsOneTexelRow(v, height, product(from), product(to)))
        {
            const int32_t sy = subTexel(product(from));
            if ((sy & fraction) != 0) return 0;
            const uint8_t* run = texels + size_t(sy >> 8) * texelPitch;
            for (int32_t y = from; y <= to; ++y, run += texelPitch)
                runs[y - from] = run;
            return to - from + 1;
        }
        for (int32_t y = from; y <= to; ++y)
        {
            const int32_t sy = subTexel(product(y));
            if ((sy & fraction) != 0) return y - from;
            runs[y - from] = texels + size_t(sy >> 8) * texelPitch;
        }
        return to - from + 1;
    }
    for (int32_t y = from; y <= to; ++y)
    {
        const int32_t sy = ToSubTexel(float(v.At(x, y)), height) - bias;
        if ((sy & fraction) != 0 || uint32_t(sy >> 8) >= uint32_t(height)) return y - from;
        runs[y - from] = texels + size_t(sy >> 8) * texelPitch;
    }
    return to - from + 1;
}

// What one colour does to the texels it modulates: nothing (white), keep or
// clear whole channels (each channel 0 or 255, where the product is the texel
// or zero), or multiply.
enum class Tint
{
    None,
    Mask,
    Multiply,
};

Tint TintOf(uint32_t colour)
{
    if (colour == 0xFFFFFFFFu) return Tint::None;
    // Each byte all ones or all zeros: its bits all equal their neighbours.
    return ((colour ^ (colour >> 1)) & 0x7F7F7F7Fu) == 0 ? Tint::Mask : Tint::Multiply;
}

// Rows of texels, one a pixel along each row, tinted by one colour, blended
// into the target's rows; runs[r] is the texel row of the target row at
// `out` + r * pitch.
template <Mix M, Tint T, bool Skip>
void BlendTexelRows(uint8_t* out, size_t pitch, const uint8_t* const* runs, int32_t rows, int32_t n,
                    uint64_t opaque, U16x8 orMask, U16x8 colour)
{
    for (int32_t r = 0; r < rows; ++r, out += pitch)
    {
        const uint8_t* run = runs[r];
        const auto source = [=](int32_t i, bool single) // the colour only where a tint reads it
        {
            const U16x8 texels =
                RunPair(run, i, single, Skip ? U16x8{} : orMask); // rows that skip have no mask
            if constexpr (T == Tint::Multiply)
                return Mul255(texels, colour);
            else if constexpr (T == Tint::Mask)
                return texels & colour;
            else
                return texels;
        };
        if (n < 4)
            Blend32<M>(out, n, opaque, source);
        else
            BlendQuads<M, Skip>(out, n, opaque, source, run);
    }
}

// The rows with the choices made once for all of them.
template <Mix M>
void BlendTexelRows(uint8_t* out, size_t pitch, const uint8_t* const* runs, int32_t rows, int32_t n,
                    uint64_t opaque, U16x8 orMask, bool skippable, Tint tint, U16x8 colour)
{
    using Rows = void (*)(uint8_t*, size_t, const uint8_t* const*, int32_t, int32_t, uint64_t, U16x8, U16x8);
    static constexpr Rows kRows[3][2] = {
        {BlendTexelRows<M, Tint::None, false>, BlendTexelRows<M, Tint::None, true>},
        {BlendTexelRows<M, Tint::Mask, false>, BlendTexelRows<M, Tint::Mask, true>},
        {BlendTexelRows<M, Tint::Multiply, false>, BlendTexelRows<M, Tint::Multiply, true>},
    };
    kRows[int(tint)][skippable](out, pitch, runs, rows, n, opaque, orMask, colour);
}

// A rectangle's rows: what every row shares (the colour, the texels' columns)
// is found once; a row that the shared part does not settle goes alone.
template <Mix M, bool Textured, bool Modulated>
void ShadeSpriteRows(const Program& program, const Primitive& p, int32_t top, int32_t bottom, int32_t x,
                     int32_t n, SpanScratch& s)
{
    auto alone = [&](int32_t from)
    {
        for (int32_t y = from; y <= bottom; ++y)
            ShadeSprite<M, Textured, Modulated>(program, p, y, x, n, s);
    };
    constexpr bool kDiffuse = !Textured || Modulated;
    if (p.perspective || (kDiffuse && !p.flatDiffuse)) return alone(top);
    const ColorTarget& target = program.color;
    const uint64_t opaque = OpaqueBits(target);
    uint8_t* out = target.bits + size_t(x) * 4;
    U16x8 colour = kDiffuse ? LoadPair(p.diffuse, p.diffuse) : Splat16(255);
    const Stage& st = program.stages[0];
    const Sampler& sampler = st.sampler;
    bool constant = !Textured || sampler.kind == TextureKind::None;
    if (Textured && sampler.kind != TextureKind::None)
    {
        const TexelLevel& level = sampler.Level(0, sampler.firstLevel);
        if (level.uniform && SamplesUniform(sampler, level))
        {
            const uint32_t texel = level.uniformTexel | sampler.orMask;
            colour = Modulated ? Mul255(LoadPair(texel, texel), colour) : LoadPair(texel, texel);
            constant = true;
        }
    }
    if (constant)
    {
        BlendColourRows<M>(out + size_t(top) * size_t(target.pitch), size_t(target.pitch), bottom - top + 1,
                           n, opaque, colour);
        s.samples += uint64_t(n) * uint64_t(bottom - top + 1);
        return;
    }
    // Texels along rows: u must not change with the row, v not along it.
    const TexelLevel& level = sampler.Level(0, sampler.firstLevel);
    const Plane* planes = p.Planes() + kFirstAttributePlane + st.coordFirst;
    const bool linear = sampler.magLinear;
    int32_t sx = 0;
    if (planes[0].dy != 0 || planes[1].dx != 0 ||
        !OneTexelAPixel(float(planes[0].At(x, top)), float(planes[0].dx), level.width, n, sx))
        return alone(top);
    const int32_t first = (sx - (linear ? 128 : 0)) >> 8;
    if ((linear && (sx & 255) != 128) || first < 0 || first + n > level.width) return alone(top);
    const Tint tint = Modulated ? TintOf(p.diffuse) : Tint::None;
    // Everything the rows read, as locals: the rows' byte stores could alias it.
    const Plane rowV = planes[1];
    const uint8_t* const texels = level.texels + size_t(first) * 4;
    const size_t texelPitch = size_t(level.pitch), pitch = size_t(target.pitch);
    const int32_t height = level.height;
    const bool skippable = sampler.orMask == 0 && SkippableRun<M>(texels, 0) != nullptr;
    const U16x8 orMask = LoadPair(sampler.orMask, sampler.orMask);
    // The rows' texel rows first, a block of rows at a time; the rows up to
    // one that the shared part does not settle are shaded together.
    const uint8_t* runs[kMaxSpan];
    for (int32_t from = top; from <= bottom; from += kMaxSpan)
    {
        const int32_t to = std::min(bottom, from + kMaxSpan - 1);
        const int32_t rows = FindTexelRows(rowV, x, from, to, height, linear, texels, texelPitch, runs);
        uint8_t* line = out + size_t(from) * pitch;
        BlendTexelRows<M>(line, pitch, runs, rows, n, opaque, orMask, skippable, tint, colour);
        s.samples += uint64_t(n) * uint64_t(rows);
        if (from + rows <= to) return alone(from + rows);
    }
}

template <Mix M> SpanRoutine ForMix(bool textured, bool modulated, RowsRoutine& rows)
{
    if (!textured)
    {
        rows = ShadeSpriteRows<M, false, false>;
        return ShadeSprite<M, false, false>;
    }
    rows = modulated ? ShadeSpriteRows<M, true, true> : ShadeSpriteRows<M, true, false>;
    return modulated ? ShadeSprite<M, true, true> : ShadeSprite<M, true, false>;
}

bool IsArg(const Arg& a, Source source)
{
    return a.source == source && !a.complement && !a.replicate;
}

// The stage reads Texture times Diffuse, Texture alone or Diffuse alone.
bool StageShape(const StageOp& op, bool& textured, bool& modulated)
{
    const Arg& a1 = op.args[1];
    const Arg& a2 = op.args[2];
    if (op.kernel == Kernel::Modulate && op.shift == 0 &&
        ((IsArg(a1, Source::Texture) && IsArg(a2, Source::Diffuse)) ||
         (IsArg(a1, Source::Diffuse) && IsArg(a2, Source::Texture))))
    {
        textured = modulated = true;
        return true;
    }
    if (op.kernel != Kernel::Select) return false;
    textured = IsArg(a1, Source::Texture);
    modulated = false;
    return textured || IsArg(a1, Source::Diffuse) || IsArg(a1, Source::Current);
}

bool MixOf(const BlendState& b, Mix& mix)
{
    if (!b.enabled)
    {
        mix = Mix::Replace;
        return true;
    }
    if (b.src != b.srcAlpha || b.dst != b.dstAlpha || b.op != b.opAlpha || b.op != uint8_t(BlendOp::Add))
        return false;
    const auto is = [&b](Blend src, Blend dst) { return b.src == uint8_t(src) && b.dst == uint8_t(dst); };
    if (is(Blend::SrcAlpha, Blend::InvSrcAlpha))
        mix = Mix::Alpha;
    else if (is(Blend::One, Blend::InvSrcAlpha))
        mix = Mix::Premultiplied;
    else if (is(Blend::One, Blend::One))
        mix = Mix::Additive;
    else if (is(Blend::SrcAlpha, Blend::One))
        mix = Mix::AlphaAdditive;
    else if (is(Blend::One, Blend::Zero))
        mix = Mix::Replace;
    else
        return false;
    return true;
}

} // namespace

SpanRoutine ChooseFastPath(const Program& p, RowsRoutine& rows)
{
    rows = nullptr;
    Mix mix;
    if (p.color.kind != TargetKind::Argb32 || p.depth.Active() || p.alphaTest || p.specularAdd ||
        p.blend.writeMask != 0xF || p.stageCount > 1 || !MixOf(p.blend, mix))
        return nullptr;
    bool textured = false, modulated = false;
    if (p.stageCount == 1)
    {
        const Stage& st = p.stages[0];
        bool alphaTextured = false, alphaModulated = false;
        if (st.toTemp || st.bumpNext || st.keepAlpha || !StageShape(st.color, textured, modulated) ||
            !StageShape(st.alpha, alphaTextured, alphaModulated) || alphaTextured != textured ||
            alphaModulated != modulated)
            return nullptr;
        const Sampler& s = st.sampler;
        // One level and one filter whatever the level of detail.
        const bool oneLevel = s.mip == 0 || s.firstLevel >= s.levelCount - 1;
        if (textured && s.kind != TextureKind::None &&
            (s.kind != TextureKind::Planar || !oneLevel || s.magLinear != s.minLinear || st.coordCount < 2 ||
             st.projected))
            return nullptr;
    }
    switch (mix)
    {
    case Mix::Replace:
        return ForMix<Mix::Replace>(textured, modulated, rows);
    case Mix::Alpha:
        return ForMix<Mix::Alpha>(textured, modulated, rows);
    case Mix::Premultiplied:
        return ForMix<Mix::Premultiplied>(textured, modulated, rows);
    case Mix::Additive:
        return ForMix<Mix::Additive>(textured, modulated, rows);
    case Mix::AlphaAdditive:
        return ForMix<Mix::AlphaAdditive>(textured, modulated, rows);
    }
    return nullptr;
}

} // namespace gfx::raster
