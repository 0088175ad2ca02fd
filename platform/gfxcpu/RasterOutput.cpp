// The end of the pixel pipeline: the alpha test, depth and stencil in the depth
// surface's own format, and the blend and write into the colour target.
#include "platform/gfx/RenderStates.h"
#include "platform/gfxcpu/RasterPixels.h"
#include "platform/gfxcpu/RasterShade.h"

#include <algorithm>
#include <cstring>

namespace gfx::raster
{
namespace
{

// pass[i] stays set where a[i] `func` b[i]; one loop per function.
template <class T> void Compare(uint8_t func, const T* a, const T* b, int32_t n, uint8_t* pass)
{
    // Each case only ANDs into pass, so a pixel that already failed stays failed and tests can be
    // chained. Never clears every entry, while Always and any unknown value leave pass untouched.
    // Operand order matters: a is the left side, so in the stencil test Less means reference <
    // stored value.
    switch (CompareFunc(func))
    {
    case CompareFunc::Never:
        std::fill_n(pass, n, uint8_t(0));
        return;
    case CompareFunc::Less:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] < b[i];
        return;
    case CompareFunc::Equal:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] == b[i];
        return;
    case CompareFunc::LessEqual:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] <= b[i];
        return;
    case CompareFunc::Greater:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] > b[i];
        return;
    case CompareFunc::NotEqual:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] != b[i];
        return;
    case CompareFunc::GreaterEqual:
        for (int32_t i = 0; i < n; ++i)
            pass[i] &= a[i] >= b[i];
        return;
    case CompareFunc::Always:
    default:
        return;
    }
}

// value[i] = op(value[i]) where select[i].
void ApplyStencilOp(uint8_t op, const uint8_t* select, int32_t n, uint8_t ref, uint8_t* value)
{
    // Only selected pixels change. The saturating ops add or subtract the boolean test itself, so
    // 255 stays 255 under IncrSat. Incr and Decr add select[i] as a number and wrap through the
    // uint8_t cast (255 + 1 gives 0), so select entries must be 0 or 1. Keep and unknown ops do
    // nothing.
    switch (StencilOp(op))
    {
    case StencilOp::Zero:
        for (int32_t i = 0; i < n; ++i)
            value[i] = select[i] ? 0 : value[i];
        return;
    case StencilOp::Replace:
        for (int32_t i = 0; i < n; ++i)
            value[i] = select[i] ? ref : value[i];
        return;
    case StencilOp::IncrSat:
        for (int32_t i = 0; i < n; ++i)
            value[i] = uint8_t(value[i] + (select[i] && value[i] < 255));
        return;
    case StencilOp::DecrSat:
        for (int32_t i = 0; i < n; ++i)
            value[i] = uint8_t(value[i] - (select[i] && value[i] > 0));
        return;
    case StencilOp::Invert:
        for (int32_t i = 0; i < n; ++i)
            value[i] = select[i] ? uint8_t(~value[i]) : value[i];
        return;
    case StencilOp::Incr:
        for (int32_t i = 0; i < n; ++i)
            value[i] = uint8_t(value[i] + select[i]);
        return;
    case StencilOp::Decr:
        for (int32_t i = 0; i < n; ++i)
            value[i] = uint8_t(value[i] - select[i]);
        return;
    case StencilOp::Keep:
    default:
        return;
    }
}

// The depth words of a span: depth above `Shift` bits of stencil.
template <class Word, int Shift>
void LoadDepth(const uint8_t* row, int32_t n, uint32_t* depth, uint8_t* stencil)
{
    for (int32_t i = 0; i < n; ++i)
    {
        Word word;
        std::memcpy(&word, row + size_t(i) * sizeof(Word), sizeof(Word));
        // With Shift 8 (D24S8) a word 0xAABBCC07 gives depth 0xAABBCC and stencil 7. With Shift 0
        // the stencil byte is just the low byte of the depth and is never stored back.
        depth[i] = uint32_t(word) >> Shift;
        stencil[i] = uint8_t(word);
    }
}

// Writes the live pixels' depth (and stencil) back.
template <class Word, int Shift>
void StoreDepth(uint8_t* row, int32_t n, const uint32_t* depth, const uint8_t* stencil, const uint8_t* live)
{
    for (int32_t i = 0; i < n; ++i)
    {
        if (!live[i]) continue;
        // With Shift 0 the stencil is dropped. With Shift 8 the depth must fit in 24 bits, which
        // the D24S8 scale of DepthScale keeps it within.
        const Word word = Word(Shift ? depth[i] << Shift | stencil[i] : depth[i]);
        std::memcpy(row + size_t(i) * sizeof(Word), &word, sizeof(Word));
    }
}

double DepthScale(DepthKind kind)
{
    // The largest value of each depth field: 2^16-1 for D16, 2^24-1 for D24S8, and 2^32-1 for D32
    // and any other kind.
    return kind == DepthKind::D16 ? 65535.0 : (kind == DepthKind::D24S8 ? 16777215.0 : 4294967295.0);
}

// One blend factor over the span; `constant` is the blend factor colour.
void Factor(uint8_t kind, const SpanColor& src, const SpanColor& dst, U16x8 constant, int32_t pairs,
            SpanColor& out)
{
    // Factors are per-lane 0..255 values, with 255 standing for one. The Both kinds act here as
    // their plain source-alpha forms, SrcAlphaSat forces the alpha lanes to 255, and unknown kinds
    // fall through to One.
    switch (Blend(kind))
    {
    case Blend::Zero:
        out.Fill(Splat16(0), pairs);
        return;
    case Blend::SrcColor:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, src.Pair(i));
        return;
    case Blend::InvSrcColor:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Complement(src.Pair(i)));
        return;
    case Blend::SrcAlpha:
    case Blend::BothSrcAlpha:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, SplatAlpha(src.Pair(i)));
        return;
    case Blend::InvSrcAlpha:
    case Blend::BothInvSrcAlpha:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Complement(SplatAlpha(src.Pair(i))));
        return;
    case Blend::DestAlpha:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, SplatAlpha(dst.Pair(i)));
        return;
    case Blend::InvDestAlpha:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Complement(SplatAlpha(dst.Pair(i))));
        return;
    case Blend::DestColor:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, dst.Pair(i));
        return;
    case Blend::InvDestColor:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Complement(dst.Pair(i)));
        return;
    case Blend::SrcAlphaSat: // (f, f, f, 1) with f = min(As, 1 - Ad)
        for (int32_t i = 0; i < pairs; ++i)
        {
            const U16x8 f = Min16(SplatAlpha(src.Pair(i)), Complement(SplatAlpha(dst.Pair(i))));
            out.SetPair(i, Select(kAlphaLanes, Splat16(255), f));
        }
        return;
    case Blend::BlendFactor:
        out.Fill(constant, pairs);
        return;
    case Blend::InvBlendFactor:
        out.Fill(Complement(constant), pairs);
        return;
    case Blend::One:
    default:
        out.Fill(Splat16(255), pairs);
        return;
    }
}

// s * fs + d * fd (or a difference of the two) per lane, rounded once and
// kept within 0..255; the fused routines compute the same in 16 bits.
template <BlendOp Op>
void Weighted(const SpanColor& src, const SpanColor& fs, const SpanColor& dst, const SpanColor& fd,
              int32_t pairs, SpanColor& out)
{
    using I32x8 = int32_t __attribute__((vector_size(32)));
    for (int32_t i = 0; i < pairs; ++i)
    {
        // Products reach 255 * 255 = 65025 and a sum reaches 130050, so the work is done in 32-bit
        // lanes rather than 16.
        const I32x8 a =
            __builtin_convertvector(src.Pair(i), I32x8) * __builtin_convertvector(fs.Pair(i), I32x8);
        const I32x8 b =
            __builtin_convertvector(dst.Pair(i), I32x8) * __builtin_convertvector(fd.Pair(i), I32x8);
        I32x8 x = Op == BlendOp::Subtract ? a - b : (Op == BlendOp::RevSubtract ? b - a : a + b);
        // A vector comparison yields all ones where true, so this zeroes negative results, e.g.
        // from Subtract when d * fd exceeds s * fs.
        x &= (I32x8)(x > 0);
        const I32x8 t = x + 128;
        // This is the same division by 255 as Mul255: 255 * 255 gives t = 65153, then (65153 +
        // 254) >> 8 = 255.
        I32x8 r = (t + (t >> 8)) >> 8;
        // Add can exceed 255: 2 * 65025 rounds to 510, which is clamped to 255 here.
        r = (r & (I32x8)(r <= 255)) | (255 & (I32x8)(r > 255));
        out.SetPair(i, __builtin_convertvector(r, U16x8));
    }
}

void Combine(uint8_t op, const SpanColor& src, const SpanColor& fs, const SpanColor& dst, const SpanColor& fd,
             int32_t pairs, SpanColor& out)
{
    // Min and Max use the raw colours and ignore both factors. Unknown ops fall through to Add.
    switch (BlendOp(op))
    {
    case BlendOp::Subtract:
        return Weighted<BlendOp::Subtract>(src, fs, dst, fd, pairs, out);
    case BlendOp::RevSubtract:
        return Weighted<BlendOp::RevSubtract>(src, fs, dst, fd, pairs, out);
    case BlendOp::Min:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Min16(src.Pair(i), dst.Pair(i)));
        return;
    case BlendOp::Max:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Max16(src.Pair(i), dst.Pair(i)));
        return;
    case BlendOp::Add:
    default:
        return Weighted<BlendOp::Add>(src, fs, dst, fd, pairs, out);
    }
}

// Factors of colour lanes from one kind and of alpha lanes from another.
void SplitFactor(uint8_t colourKind, uint8_t alphaKind, const SpanColor& src, const SpanColor& dst,
                 U16x8 constant, int32_t pairs, SpanColor& out, SpanColor& scratch)
{
    Factor(colourKind, src, dst, constant, pairs, out);
    // When both kinds match, scratch is left untouched and one pass suffices. Otherwise only the
    // alpha lanes come from the second kind.
    if (alphaKind == colourKind) return;
    Factor(alphaKind, src, dst, constant, pairs, scratch);
    for (int32_t i = 0; i < pairs; ++i)
        out.SetPair(i, Select(kAlphaLanes, scratch.Pair(i), out.Pair(i)));
}

// out = blend of s.current over dst (span colours), for 8-bit targets.
void BlendBytes(const BlendState& b, const SpanColor& src, const SpanColor& dst, int32_t pairs,
                SpanScratch& s, SpanColor& out)
{
    // The factor word fills both pixels of a pair, so one vector serves the whole span.
    const U16x8 constant = LoadPair(b.factor, b.factor);
    SpanColor& fs = s.args[0];
    SpanColor& fd = s.args[1];
    // s.alphaResult is scratch for both factor passes and then for the alpha combine, so the order
    // of these calls matters. fs and fd use args[0] and args[1], apart from args[2], where Write32
    // keeps the destination.
    SplitFactor(b.src, b.srcAlpha, src, dst, constant, pairs, fs, s.alphaResult);
    SplitFactor(b.dst, b.dstAlpha, src, dst, constant, pairs, fd, s.alphaResult);
    Combine(b.op, src, fs, dst, fd, pairs, out);
    if (b.opAlpha == b.op) return;
    // A second combine with the alpha op supplies only the alpha lanes of the result.
    Combine(b.opAlpha, src, fs, dst, fd, pairs, s.alphaResult);
    for (int32_t i = 0; i < pairs; ++i)
        out.SetPair(i, Select(kAlphaLanes, s.alphaResult.Pair(i), out.Pair(i)));
}

uint32_t SwapRedBlue(uint32_t w)
{
    // Exchanges bytes 0 and 2 and keeps bytes 1 and 3: 0xAABBCCDD becomes 0xAADDCCBB.
    return (w & 0xFF00FF00u) | (w & 0xFF) << 16 | (w >> 16 & 0xFF);
}

U16x8 WriteMaskLanes(uint32_t mask)
{
    // Lanes run blue, green, red, alpha per pixel, so the red bit 1 selects lane 2 of each pixel.
    const uint16_t r = mask & 1 ? 0xFFFF : 0, g = mask & 2 ? 0xFFFF : 0, b = mask & 4 ? 0xFFFF : 0,
                   a = mask & 8 ? 0xFFFF : 0;
    return U16x8{b, g, r, a, b, g, r, a};
}

// Writes one span into a 32-bit target. The destination is read only when blending or a write mask
// needs it, then blended and masked, forced opaque where the target has no alpha, and copied back
// only over live pixels. Swap handles targets whose red and blue bytes are reversed.
template <bool Swap> void Write32(const Program& p, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    const ColorTarget& t = p.color;
    uint8_t* row = t.bits + size_t(y) * size_t(t.pitch) + size_t(x) * 4;
    const int32_t pairs = PairsOf(n);
    const BlendState& b = p.blend;
    const bool needDst = b.enabled || b.writeMask != 0xF;
    // For targets without alpha, the alpha lanes are set to 255 both on read and on write, so
    // blends see an opaque destination.
    const U16x8 opaque = t.hasAlpha ? Splat16(0) : (kAlphaLanes & Splat16(255));
    const SpanColor* out = &s.current;
    if (needDst)
    {
        std::memcpy(s.words, row, size_t(n) * 4);
        // Zeroing this word keeps the unused half of the last pair defined.
        if (n & 1) s.words[n] = 0; // the last pair's partner lies beyond the span
        SpanColor& dst = s.args[2];
        for (int32_t i = 0; i < pairs; ++i)
        {
            uint32_t w0 = s.words[2 * i], w1 = s.words[2 * i + 1];
            if constexpr (Swap) w0 = SwapRedBlue(w0), w1 = SwapRedBlue(w1);
            dst.SetPair(i, LoadPair(w0, w1) | opaque);
        }
        if (b.enabled)
        {
            BlendBytes(b, s.current, dst, pairs, s, s.colorResult);
            out = &s.colorResult;
        }
        if (b.writeMask != 0xF)
        {
            const U16x8 keep = WriteMaskLanes(b.writeMask);
            // Masked-off channels keep the destination value. `out` may already point at
            // s.colorResult; each pair is read before it is written.
            for (int32_t i = 0; i < pairs; ++i)
                s.colorResult.SetPair(i, Select(keep, out->Pair(i), dst.Pair(i)));
            out = &s.colorResult;
        }
    }
    for (int32_t i = 0; i < pairs; ++i)
        StorePair(s.words + 2 * i, out->Pair(i) | opaque);
    if constexpr (Swap)
        for (int32_t i = 0; i < n; ++i)
            s.words[i] = SwapRedBlue(s.words[i]);
    // Copies each run of consecutive live pixels with one memcpy. For live flags 1,1,0,1 it copies
    // pixels 0..1 and then pixel 3, leaving pixel 2's memory unchanged.
    for (int32_t i = 0; i < n;)
    {
        if (!s.live[i])
        {
            ++i;
            continue;
        }
        int32_t end = i + 1;
        while (end < n && s.live[end])
            ++end;
        std::memcpy(row + size_t(i) * 4, s.words + i, size_t(end - i) * 4);
        i = end;
    }
}

// A blend factor in floats over the span, for the channels first .. last.
void FloatFactor(uint8_t kind, const Rgba* src, const Rgba* dst, const Rgba& constant, int32_t n, int first,
                 int last, Rgba* out)
{
    // Fills only channels first through last (0..2 for colour, 3 for alpha) of each pixel. Inputs
    // are 0..1 floats, but nothing is clamped here.
    auto each = [&](auto value)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int c = first; c <= last; ++c)
                out[i][c] = value(i, c);
    };
    switch (Blend(kind))
    {
    case Blend::Zero:
        return each([](int32_t, int) { return 0.0f; });
    case Blend::SrcColor:
        return each([&](int32_t i, int c) { return src[i][c]; });
    case Blend::InvSrcColor:
        return each([&](int32_t i, int c) { return 1 - src[i][c]; });
    case Blend::SrcAlpha:
    case Blend::BothSrcAlpha:
        return each([&](int32_t i, int) { return src[i][3]; });
    case Blend::InvSrcAlpha:
    case Blend::BothInvSrcAlpha:
        return each([&](int32_t i, int) { return 1 - src[i][3]; });
    case Blend::DestAlpha:
        return each([&](int32_t i, int) { return dst[i][3]; });
    case Blend::InvDestAlpha:
        return each([&](int32_t i, int) { return 1 - dst[i][3]; });
    case Blend::DestColor:
        return each([&](int32_t i, int c) { return dst[i][c]; });
    case Blend::InvDestColor:
        return each([&](int32_t i, int c) { return 1 - dst[i][c]; });
    case Blend::SrcAlphaSat:
        return each([&](int32_t i, int c) { return c == 3 ? 1.0f : std::min(src[i][3], 1 - dst[i][3]); });
    case Blend::BlendFactor:
        return each([&](int32_t, int c) { return constant[c]; });
    case Blend::InvBlendFactor:
        return each([&](int32_t, int c) { return 1 - constant[c]; });
    case Blend::One:
    default:
        return each([](int32_t, int) { return 1.0f; });
    }
}

// s and d reach the lambdas already weighted by their factors, while Min and Max take the
// unweighted colours instead. Results are not clamped here; the unorm encoders clamp them, and
// float formats keep whatever comes out.
void FloatCombine(uint8_t op, const Rgba* src, const Rgba* fs, const Rgba* dst, const Rgba* fd, int32_t n,
                  int first, int last, Rgba* out)
{
    auto each = [&](auto value)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int c = first; c <= last; ++c)
                out[i][c] = value(src[i][c] * fs[i][c], dst[i][c] * fd[i][c], src[i][c], dst[i][c]);
    };
    switch (BlendOp(op))
    {
    case BlendOp::Subtract:
        return each([](float s, float d, float, float) { return s - d; });
    case BlendOp::RevSubtract:
        return each([](float s, float d, float, float) { return d - s; });
    case BlendOp::Min:
        return each([](float, float, float s, float d) { return std::min(s, d); });
    case BlendOp::Max:
        return each([](float, float, float s, float d) { return std::max(s, d); });
    case BlendOp::Add:
    default:
        return each([](float s, float d, float, float) { return s + d; });
    }
}

// Formats without a fast path, blended in floats.
void WriteGeneric(const Program& p, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    const PixelCodec* codec = FindPixelCodec(p.color.format);
    // A format without a codec cannot be drawn into, so the span is dropped.
    if (!codec) return;
    uint8_t* row = p.color.bits + size_t(y) * size_t(p.color.pitch) + size_t(x) * size_t(codec->bytes);
    // These arrays are sized by kMaxSpan, so n must not exceed a tile's width.
    Rgba src[kMaxSpan], dst[kMaxSpan], out[kMaxSpan], fs[kMaxSpan], fd[kMaxSpan];
    codec->decode(row, n, dst);
    for (int32_t i = 0; i < n; ++i)
    {
        const uint16_t* l = s.current.lanes + i * 4;
        // Reorders the blue, green, red, alpha lanes into the red, green, blue, alpha order of
        // Rgba, scaled to 0..1.
        const int lanes[4] = {kLaneRed, kLaneGreen, kLaneBlue, kLaneAlpha};
        for (int c = 0; c < 4; ++c)
            src[i][c] = out[i][c] = float(l[lanes[c]]) / 255.0f;
    }
    const BlendState& b = p.blend;
    if (b.enabled)
    {
        // The factor word is read as A8R8G8B8: alpha in the top byte, then red, green and blue.
        const Rgba constant = {float(b.factor >> 16 & 0xFF) / 255.0f, float(b.factor >> 8 & 0xFF) / 255.0f,
                               float(b.factor & 0xFF) / 255.0f, float(b.factor >> 24) / 255.0f};
        FloatFactor(b.src, src, dst, constant, n, 0, 2, fs);
        FloatFactor(b.srcAlpha, src, dst, constant, n, 3, 3, fs);
        FloatFactor(b.dst, src, dst, constant, n, 0, 2, fd);
        FloatFactor(b.dstAlpha, src, dst, constant, n, 3, 3, fd);
        FloatCombine(b.op, src, fs, dst, fd, n, 0, 2, out);
        FloatCombine(b.opAlpha, src, fs, dst, fd, n, 3, 3, out);
    }
    // Write-mask bits 1, 2, 4 and 8 map to channels 0..3, and a masked channel gets its decoded
    // destination value back. Without blending, out is the source colour.
    for (int c = 0; c < 4; ++c)
        if (!(b.writeMask & (c == 3 ? 8u : 1u << c)))
            for (int32_t i = 0; i < n; ++i)
                out[i][c] = dst[i][c];
    // 16 bytes per pixel covers the widest codec, four 32-bit floats.
    uint8_t encoded[kMaxSpan * 16];
    codec->encode(out, n, encoded);
    // Only live pixels are copied into the target.
    for (int32_t i = 0; i < n; ++i)
        if (s.live[i])
            std::memcpy(row + size_t(i) * size_t(codec->bytes), encoded + size_t(i) * size_t(codec->bytes),
                        size_t(codec->bytes));
}

} // namespace

// Runs the stencil and depth tests for a span, applies the stencil ops, and writes depth and
// stencil back for live pixels. It then narrows s.live to the pixels that passed both tests and
// returns whether any pixel is still live.
bool DepthStencilSpan(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t n,
                      SpanScratch& s)
{
    const DepthStencil& d = program.depth;
    // D16 words are 2 bytes; every other kind is handled as a 4-byte word.
    const size_t bytes = d.kind == DepthKind::D16 ? 2 : 4;
    uint8_t* row = d.bits + size_t(y) * size_t(d.pitch) + size_t(x) * bytes;
    uint32_t stored[kMaxSpan], z[kMaxSpan];
    uint8_t stencil[kMaxSpan] = {};
    switch (d.kind)
    {
    case DepthKind::D16:
        LoadDepth<uint16_t, 0>(row, n, stored, stencil);
        break;
    case DepthKind::D24S8:
        LoadDepth<uint32_t, 8>(row, n, stored, stencil);
        break;
    default:
        LoadDepth<uint32_t, 0>(row, n, stored, stencil);
        break;
    }
    const Plane& depth = p.Planes()[kDepthPlane];
    const double scale = DepthScale(d.kind);
    // The depth plane is sampled at each pixel centre, clamped to 0..1 (NaN gives 0) and rounded
    // into the field: 0.5 on D16 gives 0.5 * 65535 + 0.5 = 32768.
    for (int32_t i = 0; i < n; ++i)
        z[i] = uint32_t(ClampDouble(depth.At(x + i, y), 0.0, 1.0) * scale + 0.5);

    uint8_t stencilPass[kMaxSpan], depthPass[kMaxSpan];
    // Starting from the live flags makes dead pixels fail both tests, so no stencil op touches
    // them.
    std::copy_n(s.live, n, stencilPass);
    // Back-facing primitives use the back-side state only when two-sided stencil is on.
    const StencilSide& side = p.back && d.twoSided ? d.back : d.front;
    if (d.stencil)
    {
        uint8_t ref[kMaxSpan], masked[kMaxSpan];
        // The reference and the stored value are both masked before comparing, with the reference
        // on the left.
        std::fill_n(ref, n, uint8_t(d.ref & d.mask));
        for (int32_t i = 0; i < n; ++i)
            masked[i] = stencil[i] & d.mask;
        Compare(side.func, ref, masked, n, stencilPass);
    }
    // The depth result starts from the stencil result, so a depth pass implies a stencil pass.
    // With the depth test off, the two agree.
    std::copy_n(stencilPass, n, depthPass);
    if (d.depthTest) Compare(d.depthFunc, z, stored, n, depthPass);

    bool any = false;
    if (d.stencil)
    {
        // The three ops hit disjoint sets of pixels: stencil fail, stencil pass with depth fail,
        // and both passing. All three work on one copy, which the write mask then merges into the
        // stored stencil.
        uint8_t changed[kMaxSpan], select[kMaxSpan] = {};
        std::copy_n(stencil, n, changed);
        for (int32_t i = 0; i < n; ++i)
            select[i] = s.live[i] && !stencilPass[i];
        ApplyStencilOp(side.fail, select, n, d.ref, changed);
        for (int32_t i = 0; i < n; ++i)
            select[i] = stencilPass[i] && !depthPass[i];
        ApplyStencilOp(side.depthFail, select, n, d.ref, changed);
        ApplyStencilOp(side.pass, depthPass, n, d.ref, changed);
        for (int32_t i = 0; i < n; ++i)
            stencil[i] = uint8_t((stencil[i] & ~d.writeMask) | (changed[i] & d.writeMask));
    }
    // Failed pixels and disabled depth writes keep the stored value, so the store below rewrites
    // it unchanged.
    uint32_t value[kMaxSpan];
    for (int32_t i = 0; i < n; ++i)
        value[i] = d.depthWrite && depthPass[i] ? z[i] : stored[i];
    switch (d.kind)
    {
    case DepthKind::D16:
        StoreDepth<uint16_t, 0>(row, n, value, stencil, s.live);
        break;
    case DepthKind::D24S8:
        StoreDepth<uint32_t, 8>(row, n, value, stencil, s.live);
        break;
    default:
        StoreDepth<uint32_t, 0>(row, n, value, stencil, s.live);
        break;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        // Only pixels that passed both tests stay live for shading and colour output.
        s.live[i] = s.live[i] && depthPass[i];
        any = any || s.live[i];
    }
    return any;
}

bool AlphaTestSpan(const Program& program, int32_t n, SpanScratch& s)
{
    // Compares the alpha lane (0..255) against alphaRef, with alpha on the left. Compare ANDs into
    // s.live, so pixels that are already dead stay dead, and the result tells whether any pixel
    // survived.
    uint16_t alpha[kMaxSpan], ref[kMaxSpan];
    for (int32_t i = 0; i < n; ++i)
        alpha[i] = s.current.lanes[i * 4 + kLaneAlpha], ref[i] = program.alphaRef;
    Compare(program.alphaFunc, alpha, ref, n, s.live);
    return std::find(s.live, s.live + n, uint8_t(1)) != s.live + n;
}

void WriteSpan(const Program& program, int32_t y, int32_t x, int32_t count, SpanScratch& s)
{
    // TargetKind::None has no colour memory, so nothing is written.
    switch (program.color.kind)
    {
    case TargetKind::Argb32:
        Write32<false>(program, y, x, count, s);
        return;
    case TargetKind::Abgr32:
        Write32<true>(program, y, x, count, s);
        return;
    case TargetKind::Generic:
        WriteGeneric(program, y, x, count, s);
        return;
    case TargetKind::None:
        return;
    }
}

} // namespace gfx::raster
