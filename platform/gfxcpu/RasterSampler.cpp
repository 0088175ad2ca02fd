/*
 * Turns normalised texture coordinates for a span of pixels into A8R8G8B8 texels. Coordinates
 * become fixed-point positions in 1/256 texel, which the address mode maps per axis to texel
 * indices and filter weights. The texels are then fetched by point or bilinear filtering, and
 * volume textures blend two slices. SampleSpan chooses the mip level or levels from a level of
 * detail, either once for the span or per pixel; it maps cube directions to faces and blends two
 * levels when the choice asks for it. An index of -1 stands for the border colour throughout.
 */
#include "platform/gfxcpu/RasterSampler.h"

#include "platform/gfx/RenderStates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx::raster
{
namespace
{

// Remainder in 0..m-1 for positive m, also for negative a: Modulo(-1, 4) is 3.
int32_t Modulo(int32_t a, int32_t m)
{
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// The address mode over a whole array of indices: one switch a span.
void AddressAll(uint8_t mode, int32_t* index, int32_t count, int32_t size)
{
    switch (TextureAddress(mode))
    {
    // With size 4, index 5 gives m 5 and then 2, and index -1 gives m 7 and then 0, so every
    // second copy of the texture is reflected.
    case TextureAddress::Mirror:
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t m = Modulo(index[i], 2 * size);
            index[i] = m < size ? m : 2 * size - 1 - m;
        }
        return;
    case TextureAddress::Clamp:
        for (int32_t i = 0; i < count; ++i)
            index[i] = std::clamp(index[i], 0, size - 1);
        return;
    // -1 marks a border texel; Fetcher::At returns the border colour for any negative index.
    case TextureAddress::Border:
        for (int32_t i = 0; i < count; ++i)
            index[i] = index[i] >= 0 && index[i] < size ? index[i] : -1;
        return;
    // Negative indices reflect once (-1 to 0, -2 to 1), and every index then clamps at size - 1.
    case TextureAddress::MirrorOnce:
        for (int32_t i = 0; i < count; ++i)
            index[i] = std::min(index[i] < 0 ? -index[i] - 1 : index[i], size - 1);
        return;
    case TextureAddress::Wrap:
    default:
        // For a power-of-two size the mask gives the same result as Modulo, negatives included
        // through two's complement: -1 & 3 is 3.
        if ((size & (size - 1)) == 0)
            for (int32_t i = 0; i < count; ++i)
                index[i] &= size - 1;
        else
            for (int32_t i = 0; i < count; ++i)
                index[i] = Modulo(index[i], size);
        return;
    }
}

// Per-pixel texel indices on one axis. Point sampling uses lo alone; linear sampling uses lo, hi
// and the weight of hi.
struct Axis
{
    int32_t lo[kMaxSpan];
    int32_t hi[kMaxSpan];
    uint16_t weight[kMaxSpan]; // of hi, 0..255
};

void PointAxis(uint8_t mode, const float* coord, int32_t size, int32_t count, Axis& a)
{
    // The arithmetic shift floors, so a position half a texel below 0 (-128) becomes index -1
    // before addressing.
    ToSubTexels(coord, size, count, a.lo);
    for (int32_t i = 0; i < count; ++i)
        a.lo[i] >>= 8;
    AddressAll(mode, a.lo, count, size);
}

void LinearAxis(uint8_t mode, const float* coord, int32_t size, int32_t count, Axis& a)
{
    ToSubTexels(coord, size, count, a.lo);
    for (int32_t i = 0; i < count; ++i)
    {
        // Subtracting half a texel puts texel centres at weight 0. Example: u 0.5 on 4 texels
        // gives 512 sub-texels and t 384, so lo is 1, hi is 2 and the weight is 128, halfway
        // between the centres of texels 1 and 2.
        const int32_t t = a.lo[i] - 128;
        a.lo[i] = t >> 8;
        a.hi[i] = a.lo[i] + 1;
        a.weight[i] = uint16_t(t & 255);
    }
    // lo and hi are addressed separately, so wrapping can give lo size - 1 and hi 0, and under
    // Border one side can be -1 while the other is valid.
    AddressAll(mode, a.lo, count, size);
    AddressAll(mode, a.hi, count, size);
}

struct Fetcher
{
    const TexelLevel& level;
    uint32_t orMask;
    uint32_t border;

    uint32_t At(int32_t x, int32_t y, int32_t z = 0) const
    {
        // OR-ing the three indices sets the sign bit when any of them is negative, so one test
        // catches the border marker on every axis.
        if ((x | y | z) < 0) return border;
        uint32_t texel;
        // memcpy reads the 4-byte texel without assuming the rows are aligned.
        std::memcpy(&texel,
                    level.texels + size_t(z) * size_t(level.slicePitch) + size_t(y) * size_t(level.pitch) +
                        size_t(x) * 4,
                    4);
        return texel | orMask;
    }
};

// Pixel i filtered from the four texels around it on one slice: along x first,
// then between the rows.
[[gnu::always_inline]] inline uint32_t BilinearTexel(const Fetcher& f, const Axis& x, const Axis& y,
                                                     int32_t i, int32_t slice)
{
    U16x8 left, right; // lanes 0-3 the upper row, lanes 4-7 the lower one
    const int32_t lo = x.lo[i];
    // hi equal to lo + 1 means neither index was wrapped or clamped onto the other, so both texels
    // sit next to each other in the row. No negative index means no border texel is involved.
    if (x.hi[i] == lo + 1 && (lo | y.lo[i] | y.hi[i]) >= 0)
    {
        // Neighbours in memory: each row's two texels in one read.
        const uint8_t* base = f.level.texels + size_t(slice) * size_t(f.level.slicePitch) + size_t(lo) * 4;
        uint64_t upper, lower;
        std::memcpy(&upper, base + size_t(y.lo[i]) * size_t(f.level.pitch), 8);
        std::memcpy(&lower, base + size_t(y.hi[i]) * size_t(f.level.pitch), 8);
        // The mask is applied to both texels of each 8-byte read, after each channel is widened to
        // 16 bits.
        const U16x8 mask = Widen(uint64_t(f.orMask) << 32 | f.orMask);
        const U16x8 top = Widen(upper) | mask, bottom = Widen(lower) | mask;
        // left gets the two texels at lo (upper and lower) and right the two at hi, so one lerp
        // filters both rows at once.
        left = __builtin_shufflevector(top, bottom, 0, 1, 2, 3, 8, 9, 10, 11);
        right = __builtin_shufflevector(top, bottom, 4, 5, 6, 7, 12, 13, 14, 15);
    }
    else
    {
        left = LoadPair(f.At(lo, y.lo[i], slice), f.At(lo, y.hi[i], slice));
        right = LoadPair(f.At(x.hi[i], y.lo[i], slice), f.At(x.hi[i], y.hi[i], slice));
    }
    const U16x8 rows = Lerp256(left, right, Splat16(x.weight[i]));
    // The lower row is copied into both halves, so lanes 0-3 blend the upper row toward the lower
    // one by the y weight.
    const U16x8 lower = __builtin_shufflevector(rows, rows, 4, 5, 6, 7, 4, 5, 6, 7);
    return uint32_t(Narrow(Lerp256(rows, lower, Splat16(y.weight[i]))));
}

void Bilinear(const Fetcher& f, const Axis& x, const Axis& y, int32_t slice, int32_t count, uint32_t* out)
{
    for (int32_t i = 0; i < count; ++i)
        out[i] = BilinearTexel(f, x, y, i, slice);
}

// The cube face a direction points at and the face coordinates (0..1).
int32_t CubeFaceOf(float x, float y, float z, float& s, float& t)
{
    // The axis of largest magnitude picks the face, with ties going to x before y and y before z.
    // Faces 0-5 are +x, -x, +y, -y, +z and -z.
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    int32_t face;
    float sc, tc, ma;
    if (ax >= ay && ax >= az)
        face = x >= 0 ? 0 : 1, sc = x >= 0 ? -z : z, tc = -y, ma = ax;
    else if (ay >= az)
        face = y >= 0 ? 2 : 3, sc = x, tc = y >= 0 ? z : -z, ma = ay;
    else
        face = z >= 0 ? 4 : 5, sc = z >= 0 ? x : -x, tc = -y, ma = az;
    if (!(ma > 0)) // the zero vector or NaN
    {
        s = t = 0.5f;
        return 0;
    }
    // Dividing by the major axis puts sc and tc in -1..1, which is then mapped to 0..1. Example:
    // direction (1, 0.5, 0) gives face 0, s 0.5 and t 0.25.
    s = (sc / ma + 1.0f) * 0.5f;
    t = (tc / ma + 1.0f) * 0.5f;
    return face;
}

// Which levels and filter a level of detail asks for.
struct LevelChoice
{
    int32_t first = 0;
    int32_t second = 0;
    uint16_t weight = 0; // of the second, 0..256
    bool linear = false;
};

// The level choice for one level of detail, under a mip mode fixed by the template.
template <int Mip> LevelChoice ChooseFor(const Sampler& s, float lod)
{
    // The bias is added before the magnification test, so a bias can move a pixel between the mag
    // and min filters. A lod at or below 0, or NaN, samples only firstLevel.
    lod += s.lodBias;
    LevelChoice c;
    const bool magnified = !(lod > 0.0f);
    c.linear = magnified ? s.magLinear : s.minLinear;
    const int32_t last = s.levelCount - 1;
    c.first = c.second = s.firstLevel;
    if (Mip == 0 || magnified) return c;
    // lod is clamped to 0..last before the levels are clamped up to firstLevel. So with firstLevel
    // 2, a lod of 0.5 samples level 2 alone in either mip mode.
    const float clamped = ClampFloat(lod, 0.0f, float(last));
    if constexpr (Mip == 1)
        c.first = c.second = std::clamp(int32_t(clamped + 0.5f), s.firstLevel, last);
    else
    {
        // Example: lod 1.25 with four levels gives whole 1, first 1, second 2 and weight 64 of 256
        // toward level 2. At the last level both levels are equal and the weight is 0.
        const int32_t whole = int32_t(clamped);
        c.first = std::clamp(whole, s.firstLevel, last);
        c.second = std::clamp(whole + 1, s.firstLevel, last);
        c.weight = c.first == c.second ? 0 : uint16_t((clamped - float(whole)) * 256.0f + 0.5f);
    }
    return c;
}

template <int Mip> void ChooseAllFor(const Sampler& s, const float* lods, int32_t n, LevelChoice* out)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = ChooseFor<Mip>(s, lods[i]);
}

// Levels and filters for `n` levels of detail: the mip mode chosen once.
void ChooseAll(const Sampler& s, const float* lods, int32_t n, LevelChoice* out)
{
    // Dispatching on the mip mode once per span keeps the mode test out of the per-pixel loop.
    if (s.mip == 0)
        ChooseAllFor<0>(s, lods, n, out);
    else if (s.mip == 1)
        ChooseAllFor<1>(s, lods, n, out);
    else
        ChooseAllFor<2>(s, lods, n, out);
}

// A single choice, made through the same template path as the per-pixel ones.
LevelChoice Choose(const Sampler& s, float lod)
{
    LevelChoice c;
    ChooseAll(s, &lod, 1, &c);
    return c;
}

// Samples face `face` of level `level` and writes the pixels `take` marks.
void SampleInto(const Sampler& s, int32_t face, int32_t level, bool linear, const float* u, const float* v,
                const float* w, int32_t count, const uint8_t* take, uint32_t* out)
{
    // The whole span is sampled but only the marked pixels are kept, so pixels on other faces or
    // levels keep what earlier passes wrote.
    uint32_t texels[kMaxSpan];
    SampleLevel(s, s.Level(face, level), linear, u, v, w, count, texels);
    for (int32_t i = 0; i < count; ++i)
        if (take[i]) out[i] = texels[i];
}

} // namespace

void ToSubTexels(const float* coord, int32_t size, int32_t count, int32_t* out)
{
    // Below 2^22, adding 1.5 * 2^23 leaves the nearest integer (ties to even,
    // as the conversion rounds) in the low mantissa bits. Larger values, and
    // infinities and NaN (all with the top exponents), take the slow way.
    constexpr float kMagic = 12582912.0f;
    // After the add, the low mantissa bits hold the rounded product. A negative product leaves
    // bits below this pattern, so the difference comes out negative as well.
    constexpr uint32_t kMagicBits = 0x4B400000u;
    constexpr uint32_t kLimitBits = 0x4A800000u; // 2^22
    const float scale = float(size) * 256.0f;
    uint32_t large = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const float product = coord[i] * scale;
        const float rounded = product + kMagic;
        uint32_t bits, magnitude;
        std::memcpy(&bits, &rounded, 4);
        std::memcpy(&magnitude, &product, 4);
        // Any product of magnitude 2^22 or more, or an infinity or NaN, sends the whole span down
        // the RoundClamped path below. Example: coord 0.3 with size 10 gives product 768, so out
        // is 768, which is texel 3.
        large |= uint32_t((magnitude & 0x7FFFFFFFu) >= kLimitBits);
        out[i] = int32_t(bits - kMagicBits);
    }
    if (large)
        for (int32_t i = 0; i < count; ++i)
            out[i] = RoundClamped(coord[i] * scale);
}

bool SamplesUniform(const Sampler& s, const TexelLevel& level)
{
    // A level not marked uniform is always sampled texel by texel.
    if (!level.uniform) return false;
    if (s.kind == TextureKind::Cube) return true; // faces clamp at their edges
    const uint8_t border = uint8_t(TextureAddress::Border);
    const int axes = s.kind == TextureKind::Volume ? 3 : 2;
    // Only the axes the texture kind uses are checked, so a border mode on w does not matter for a
    // 2D texture.
    for (int k = 0; k < axes; ++k)
        if (s.address[size_t(k)] == border) return false;
    return true;
}

void SampleLevel(const Sampler& s, const TexelLevel& level, bool linear, const float* u, const float* v,
                 const float* w, int32_t count, uint32_t* out)
{
    if (SamplesUniform(s, level)) // every filter of equal texels gives the texel
    {
        std::fill_n(out, count, level.uniformTexel | s.orMask);
        return;
    }
    const Fetcher f{level, s.orMask, s.border};
    // Cube faces are clamped at their edges whatever the address modes say.
    const bool cube = s.kind == TextureKind::Cube;
    const uint8_t clamp = uint8_t(TextureAddress::Clamp);
    // Only u and v are forced to clamp. w is read only for volume textures, which keep their own
    // address mode.
    const uint8_t au = cube ? clamp : s.address[0], av = cube ? clamp : s.address[1];
    Axis x, y, z;
    const bool volume = s.kind == TextureKind::Volume;
    // Point sampling reads lo alone on each axis; 2D textures read slice 0.
    if (!linear)
    {
        PointAxis(au, u, level.width, count, x);
        PointAxis(av, v, level.height, count, y);
        if (volume) PointAxis(s.address[2], w, level.depth, count, z);
        for (int32_t i = 0; i < count; ++i)
            out[i] = f.At(x.lo[i], y.lo[i], volume ? z.lo[i] : 0);
        return;
    }
    LinearAxis(au, u, level.width, count, x);
    LinearAxis(av, v, level.height, count, y);
    if (!volume)
    {
        // The OR of every weight across the span is zero only when each pixel sits on a texel
        // centre on both axes.
        uint32_t weights = 0;
        for (int32_t i = 0; i < count; ++i)
            weights |= uint32_t(x.weight[i] | y.weight[i]);
        if (weights == 0) // on texel centres the filter gives the texels themselves
            for (int32_t i = 0; i < count; ++i)
                out[i] = f.At(x.lo[i], y.lo[i]);
        else
            Bilinear(f, x, y, 0, count, out);
        return;
    }
    // Each pixel blends the bilinear samples of its two slices.
    LinearAxis(s.address[2], w, level.depth, count, z);
    // Each pixel's two slices are filtered with BilinearTexel, then blended toward the back slice
    // by z.weight.
    for (int32_t i = 0; i < count; ++i)
    {
        const U16x8 front = Widen(BilinearTexel(f, x, y, i, z.lo[i]));
        const U16x8 back = Widen(BilinearTexel(f, x, y, i, z.hi[i]));
        out[i] = uint32_t(Narrow(Lerp256(front, back, Splat16(z.weight[i]))));
    }
}

void SampleSpan(const Sampler& s, const SampleRequest& r, uint32_t* out)
{
    const int32_t n = r.count;
    // A sampler with no texture gives every pixel all channels at 255.
    if (s.kind == TextureKind::None)
    {
        std::fill_n(out, n, 0xFFFFFFFFu);
        return;
    }
    float faceU[kMaxSpan], faceV[kMaxSpan];
    uint8_t faces[kMaxSpan] = {};
    const float* u = r.u;
    const float* v = r.v;
    // Cube directions become a face per pixel, and the face coordinates replace u and v. faces
    // stays 0 for every other kind.
    if (s.kind == TextureKind::Cube)
    {
        for (int32_t i = 0; i < n; ++i)
            faces[i] = uint8_t(CubeFaceOf(r.u[i], r.v[i], r.w[i], faceU[i], faceV[i]));
        u = faceU, v = faceV;
    }

    // Fast path for one level of detail on a non-cube texture: at most two passes over the span
    // and one blend, with no per-pixel bookkeeping.
    if (!r.lods && s.kind != TextureKind::Cube)
    {
        const LevelChoice c = Choose(s, r.lod);
        SampleLevel(s, s.Level(0, c.first), c.linear, u, v, r.w, n, out);
        if (c.weight == 0) return;
        uint32_t far[kMaxSpan];
        SampleLevel(s, s.Level(0, c.second), c.linear, u, v, r.w, n, far);
        const U16x8 weight = Splat16(c.weight);
        // Pixels go in pairs, two texels per U16x8, which is why the request count must be even.
        for (int32_t i = 0; i < n; i += 2)
            StorePair(out + i, Lerp256(LoadPair(out + i), LoadPair(far + i), weight));
        return;
    }

    LevelChoice choices[kMaxSpan];
    if (r.lods)
        ChooseAll(s, r.lods, n, choices);
    else
        std::fill_n(choices, n, Choose(s, r.lod));
    // The range of levels that any pixel needs. Each pixel's first and second lie inside it, since
    // second is never below first.
    int32_t lowest = s.levelCount, highest = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        lowest = std::min(lowest, choices[i].first);
        highest = std::max(highest, choices[i].second);
    }

    // Every level, filter and face that a pixel of the span needs, sampled for
    // the whole span; each pixel keeps its own.
    uint32_t first[kMaxSpan], second[kMaxSpan];
    bool blend = false;
    // Up to 6 faces times the levels times 2 filters passes. A combination that no pixel takes is
    // skipped before any sampling.
    for (int32_t face = 0; face < (s.kind == TextureKind::Cube ? 6 : 1); ++face)
        for (int32_t level = lowest; level <= highest; ++level)
            for (bool linear : {false, true})
            {
                uint8_t takeFirst[kMaxSpan], takeSecond[kMaxSpan];
                bool any = false;
                for (int32_t i = 0; i < n; ++i)
                {
                    const LevelChoice& c = choices[i];
                    const bool here = faces[i] == face && c.linear == linear;
                    takeFirst[i] = here && c.first == level;
                    // second is written only for pixels with a nonzero weight; for the rest it is
                    // left unset.
                    takeSecond[i] = here && c.second == level && c.weight != 0;
                    any = any || takeFirst[i] || takeSecond[i];
                    blend = blend || takeSecond[i];
                }
                if (!any) continue;
                SampleInto(s, face, level, linear, u, v, r.w, n, takeFirst, first);
                SampleInto(s, face, level, linear, u, v, r.w, n, takeSecond, second);
            }
    // No pixel blends two levels, so first already holds the result.
    if (!blend)
    {
        std::copy_n(first, n, out);
        return;
    }
    for (int32_t i = 0; i < n; i += 2)
    {
        // A pixel with weight 0 blends first with itself, so its unset second value is never read.
        const uint16_t a = choices[i].weight, b = choices[i + 1].weight;
        const U16x8 weight{a, a, a, a, b, b, b, b};
        const U16x8 far = LoadPair(a ? second[i] : first[i], b ? second[i + 1] : first[i + 1]);
        StorePair(out + i, Lerp256(LoadPair(first + i), far, weight));
    }
}

} // namespace gfx::raster
