/*
 * Runs a program's texture stages over one span. RunStages seeds Current from the interpolated
 * diffuse colour. For each stage it then samples the texture when needed, turns bump-map samples
 * into coordinate offsets for the following stage, resolves the three arguments of the colour and
 * alpha operations, and merges the two results into Current or Temp. Sampling first builds
 * per-pixel coordinates from the attribute planes (perspective, projection, bump offsets) and a
 * level of detail. That level is taken once per primitive in the affine case and once per 2x2 quad
 * otherwise. All colour work runs on pixel pairs of 16-bit lanes.
 */
#include "platform/gfxcpu/RasterStages.h"

#include "platform/gfxcpu/RasterSampler.h"

#include <algorithm>
#include <cmath>

namespace gfx::raster
{
namespace
{

// The stage's coordinates at one pixel, after perspective and projection.
void CoordsAt(const Primitive& p, const Stage& st, double px, double py, float out[3])
{
    const Plane* planes = p.Planes() + kFirstAttributePlane + st.coordFirst;
    double c[4] = {0, 0, 0, 1};
    // Works in double at an exact pixel position. Each plane is divided by the interpolated 1/w to
    // undo perspective, and a projected stage then divides the first three coordinates by its last
    // one. QuadLod uses this for its derivative points.
    const double q = p.perspective ? p.Planes()[kInverseWPlane].At(px, py) : 1.0;
    for (int32_t k = 0; k < st.coordCount; ++k)
        c[k] = planes[k].At(px, py) / q;
    if (st.projected)
    {
        const double d = c[st.coordCount - 1];
        for (int k = 0; k < 3; ++k)
            c[k] /= d;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = k < st.coordCount || st.projected ? float(c[k]) : 0.0f;
}

void SpanCoords(const Primitive& p, const Stage& st, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    // Float version of CoordsAt for a whole span. Each plane starts at the span's first pixel and
    // advances by dx. With perspective the result is multiplied by the per-pixel w from
    // PerspectiveWeights, so that must already have run. Unused coordinates are filled with zero.
    float* dest[4] = {s.u, s.v, s.w, s.q};
    const Plane* planes = p.Planes() + kFirstAttributePlane + st.coordFirst;
    for (int32_t k = 0; k < 4; ++k)
    {
        float* d = dest[k];
        if (k >= st.coordCount)
        {
            std::fill_n(d, n, 0.0f);
            continue;
        }
        const float start = float(planes[k].At(x, y));
        const float step = float(planes[k].dx);
        for (int32_t i = 0; i < n; ++i)
            d[i] = start + step * float(i);
        if (p.perspective)
            for (int32_t i = 0; i < n; ++i)
                d[i] *= s.perspectiveW[i];
    }
    if (st.projected)
    {
        // The divisor is the last used coordinate. With three coordinates, w is divided by itself
        // and becomes 1; with four, the divisor is q.
        const float* divisor = dest[st.coordCount - 1];
        for (int32_t i = 0; i < n; ++i)
        {
            const float d = divisor[i];
            s.u[i] /= d, s.v[i] /= d, s.w[i] /= d;
        }
    }
}

// log2 of the larger of the two pixel steps, in texels of the top level.
float LodOf(const Sampler& sampler, const float du[3], const float dv[3])
{
    // Each step is scaled to texels per axis and the squared lengths are compared; half the log2
    // of the larger is log2 of its length. For example, du of (1/64, 0) on a 256-wide top level
    // gives a squared length of 16 and a LOD of 2. A zero step gives log2(0), which is negative
    // infinity.
    const TexelLevel& top = sampler.Level(0, 0);
    const float size[3] = {float(top.width), float(top.height), float(top.depth)};
    const int dims = sampler.kind == TextureKind::Volume ? 3 : 2;
    float x = 0, y = 0;
    for (int k = 0; k < dims; ++k)
    {
        x += du[k] * size[k] * du[k] * size[k];
        y += dv[k] * size[k] * dv[k] * size[k];
    }
    return 0.5f * std::log2(std::max(x, y));
}

// Cube coordinates as face coordinates on the face of the first point.
void OnFace(const float* dir, const float* reference, float out[3])
{
    const float ax = std::fabs(reference[0]), ay = std::fabs(reference[1]), az = std::fabs(reference[2]);
    // The major axis comes from the reference point, so all three quad points land on one face. A
    // zero component on that axis divides by 1 instead.
    const int major = ax >= ay && ax >= az ? 0 : (ay >= az ? 1 : 2);
    const float m = std::fabs(dir[major]) > 0 ? std::fabs(dir[major]) : 1.0f;
    out[0] = dir[(major + 1) % 3] / m * 0.5f;
    out[1] = dir[(major + 2) % 3] / m * 0.5f;
    out[2] = 0;
}

float QuadLod(const Primitive& p, const Stage& st, int32_t qx, int32_t qy)
{
    float c[3][3];
    // These are the coordinates at the quad's top-left pixel and at its right and lower
    // neighbours. Their differences are the per-pixel steps in x and y.
    CoordsAt(p, st, qx, qy, c[0]);
    CoordsAt(p, st, qx + 1, qy, c[1]);
    CoordsAt(p, st, qx, qy + 1, c[2]);
    if (st.sampler.kind == TextureKind::Cube)
    {
        float f[3][3];
        for (int k = 0; k < 3; ++k)
            OnFace(c[k], c[0], f[k]);
        std::copy(&f[0][0], &f[0][0] + 9, &c[0][0]);
    }
    const float du[3] = {c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
    const float dv[3] = {c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
    return LodOf(st.sampler, du, dv);
}

void SampleStage(const Primitive& p, const Stage& st, int32_t y, int32_t x, int32_t n, bool bumped,
                 SpanScratch& s)
{
    const Sampler& sampler = st.sampler;
    if (sampler.kind == TextureKind::None)
    {
        // With no texture, the stage reads 255 in every lane.
        s.texture.Fill(Splat16(255), PairsOf(n));
        return;
    }
    SpanCoords(p, st, y, x, n, s);
    // Offsets from the previous bump stage move the coordinates after projection, but they do not
    // enter the level of detail.
    if (bumped)
        for (int32_t i = 0; i < n; ++i)
            s.u[i] += s.bumpU[i], s.v[i] += s.bumpV[i];
    SampleRequest r;
    r.u = s.u, r.v = s.v, r.w = s.w, r.count = n;
    // Affine, unprojected, non-cube coordinates are linear across the primitive, so one LOD from
    // the plane derivatives serves every pixel.
    const bool perQuad = p.perspective || st.projected || sampler.kind == TextureKind::Cube;
    if (!perQuad)
    {
        const Plane* planes = p.Planes() + kFirstAttributePlane + st.coordFirst;
        float du[3] = {}, dv[3] = {};
        for (int32_t k = 0; k < std::min(st.coordCount, 3); ++k)
            du[k] = float(planes[k].dx), dv[k] = float(planes[k].dy);
        r.lod = LodOf(sampler, du, dv);
    }
    else
    {
        // One level of detail per 2x2 quad, from the quad's top-left pixel.
        const int32_t qy = y & ~1;
        // quad starts at -1, so the first pixel always computes a LOD. For example, x 5 on row 7
        // uses the quad at (4, 6), and pixels 6 and 7 then share the quad at 6.
        int32_t quad = -1;
        float lod = 0;
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t qx = (x + i) & ~1;
            if (qx != quad) lod = QuadLod(p, st, qx, qy), quad = qx;
            s.lod[i] = lod;
        }
        r.lods = s.lod;
    }
    SampleSpan(sampler, r, s.texels);
    for (int32_t i = 0; i < PairsOf(n); ++i)
        s.texture.SetPair(i, LoadPair(s.texels + 2 * i));
}

// The argument's colours; constants are spread over `scratch` first.
const SpanColor& SourceOf(Source source, const Program& program, const Stage& st, const SpanScratch& s,
                          int32_t pairs, SpanColor& scratch)
{
    // Constant sources are written into the caller's scratch. Values outside the listed cases fall
    // through to Current.
    switch (source)
    {
    case Source::Diffuse:
        return s.diffuse;
    case Source::Texture:
        return s.texture;
    case Source::Factor:
        scratch.Fill(LoadPair(program.factor, program.factor), pairs);
        return scratch;
    case Source::Specular:
        return s.specular;
    case Source::Temp:
        return s.temp;
    case Source::Constant:
        scratch.Fill(LoadPair(st.constant, st.constant), pairs);
        return scratch;
    case Source::Current:
        break;
    }
    return s.current;
}

const SpanColor& Resolve(const Arg& a, const Program& program, const Stage& st, const SpanScratch& s,
                         int32_t pairs, SpanColor& scratch)
{
    const SpanColor& src = SourceOf(a.source, program, st, s, pairs, scratch);
    // Replication happens before complement, so an argument that is both replicated and
    // complemented is 1 minus alpha in every lane.
    if (!a.complement && !a.replicate) return src;
    for (int32_t i = 0; i < pairs; ++i)
    {
        U16x8 v = src.Pair(i);
        if (a.replicate) v = SplatAlpha(v);
        if (a.complement) v = Complement(v);
        scratch.SetPair(i, v);
    }
    return scratch;
}

void Dot3(const SpanColor& a, const SpanColor& b, int32_t pairs, SpanColor& out)
{
    for (int32_t px = 0; px < 2 * pairs; ++px)
    {
        // Each channel is mapped from 0..255 to -255..255 and the products are summed. Dividing by
        // 255 with a rounding offset of plus or minus 127 (the division truncates toward zero)
        // keeps the result on the byte scale before Clamp255. For example, three channels of 255
        // on both sides sum to 195075, which gives 765 before the clamp. The value goes to all
        // four lanes, alpha included.
        int32_t sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += (2 * int32_t(a.lanes[px * 4 + c]) - 255) * (2 * int32_t(b.lanes[px * 4 + c]) - 255);
        const uint16_t v = uint16_t(Clamp255((sum + (sum >= 0 ? 127 : -127)) / 255));
        for (int c = 0; c < 4; ++c)
            out.lanes[px * 4 + c] = v;
    }
}

// One stage operation on whole pixel pairs.
void RunKernel(const StageOp& op, const SpanColor& a0, const SpanColor& a1, const SpanColor& a2,
               int32_t pairs, SpanColor& out)
{
    const U16x8 full = Splat16(255);
    switch (op.kernel)
    {
    case Kernel::Select:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, a1.Pair(i));
        return;
    case Kernel::Modulate:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, Min16(Mul255(a1.Pair(i), a2.Pair(i)) << op.shift, full));
        return;
    case Kernel::Add:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, AddSat(a1.Pair(i), a2.Pair(i)));
        return;
    case Kernel::AddSigned:
        // 0.5 is 128 in one step; doubled, the sum loses 255.
        for (int32_t i = 0; i < pairs; ++i)
        {
            const U16x8 sum = a1.Pair(i) + a2.Pair(i);
            out.SetPair(i, Min16(op.shift ? SubSat(sum + sum, full) : SubSat(sum, Splat16(128)), full));
        }
        return;
    case Kernel::Subtract:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, SubSat(a1.Pair(i), a2.Pair(i)));
        return;
    case Kernel::AddSmooth:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, AddSat(a1.Pair(i), Mul255(a2.Pair(i), Complement(a1.Pair(i)))));
        return;
    case Kernel::Mad:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i, AddSat(a0.Pair(i), Mul255(a1.Pair(i), a2.Pair(i))));
        return;
    case Kernel::Lerp:
        for (int32_t i = 0; i < pairs; ++i)
            out.SetPair(i,
                        AddSat(Mul255(a0.Pair(i), a1.Pair(i)), Mul255(Complement(a0.Pair(i)), a2.Pair(i))));
        return;
    case Kernel::Dot3:
        Dot3(a1, a2, pairs, out);
        return;
    }
}

void RunOp(const StageOp& op, const Program& program, const Stage& st, SpanScratch& s, int32_t pairs,
           SpanColor& out)
{
    // Each argument resolves into its own scratch, so two constant or modified arguments do not
    // overwrite each other.
    const SpanColor& a0 = Resolve(op.args[0], program, st, s, pairs, s.args[0]);
    const SpanColor& a1 = Resolve(op.args[1], program, st, s, pairs, s.args[1]);
    const SpanColor& a2 = Resolve(op.args[2], program, st, s, pairs, s.args[2]);
    RunKernel(op, a0, a1, a2, pairs, out);
}

bool SameOp(const StageOp& a, const StageOp& b)
{
    // Compares the kernel, the shift, and each argument's source and complement flag. RunStages
    // reuses the colour result when these match.
    if (a.kernel != b.kernel || a.shift != b.shift) return false;
    for (int k = 0; k < 3; ++k)
        if (a.args[size_t(k)].source != b.args[size_t(k)].source ||
            a.args[size_t(k)].complement != b.args[size_t(k)].complement)
            return false;
    return true;
}

// Offsets of the next stage's coordinates from this stage's texture.
void BumpOffsets(const Stage& st, int32_t n, SpanScratch& s)
{
    const auto& m = st.bumpMatrix;
    for (int32_t i = 0; i < n; ++i)
    {
        // The sample's red and green, as 0..1, go through the 2x2 matrix to become the next
        // stage's u and v offsets. Blue, scaled, offset and clamped to 0..1, becomes its
        // luminance.
        const float du = float(s.texture.lanes[i * 4 + kLaneRed]) / 255.0f;
        const float dv = float(s.texture.lanes[i * 4 + kLaneGreen]) / 255.0f;
        s.bumpU[i] = m[0] * du + m[2] * dv;
        s.bumpV[i] = m[1] * du + m[3] * dv;
        const float l = float(s.texture.lanes[i * 4 + kLaneBlue]) / 255.0f;
        s.bumpL[i] = ClampFloat(l * st.luminanceScale + st.luminanceOffset, 0.0f, 1.0f);
    }
}

void ScaleByLuminance(int32_t n, SpanScratch& s)
{
    for (int32_t i = 0; i < n; ++i)
    {
        // Scales only the three colour lanes by the previous bump stage's luminance; alpha is left
        // unchanged.
        const uint16_t l = UnitToByte(s.bumpL[i]);
        for (int c = 0; c < 3; ++c)
            s.texture.lanes[i * 4 + c] = uint16_t(Mul255(s.texture.lanes[i * 4 + c], l));
    }
}

} // namespace

void RunStages(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    const int32_t pairs = PairsOf(n);
    // Current starts as diffuse and Temp as zero, so stages that read either one before writing it
    // get these values.
    for (int32_t i = 0; i < pairs; ++i)
        s.current.SetPair(i, s.diffuse.Pair(i));
    if (program.usesTemp) s.temp.Fill(Splat16(0), pairs);
    bool bumped = false;
    bool luminance = false;
    for (int32_t index = 0; index < program.stageCount; ++index)
    {
        const Stage& st = program.stages[size_t(index)];
        if (st.samples)
        {
            // At this point bumped and luminance still describe the previous stage, so its offsets
            // and luminance shape this stage's sample. Only afterwards are they replaced by this
            // stage's own values.
            SampleStage(p, st, y, x, n, bumped, s);
            if (bumped && luminance) ScaleByLuminance(n, s);
        }
        bumped = st.bumpNext;
        luminance = st.bumpLuminance;
        // BumpOffsets reads s.texture, so it must follow this stage's sample.
        if (bumped) BumpOffsets(st, n, s);

        RunOp(st.color, program, st, s, pairs, s.colorResult);
        const SpanColor* alpha = &s.current;
        // Alpha comes from Current when the alpha op is absent, from the colour result when both
        // ops match, and from its own run otherwise. Select then joins the alpha lanes of that
        // result with the colour lanes of the colour result.
        if (!st.keepAlpha)
        {
            alpha = &s.colorResult;
            if (!SameOp(st.color, st.alpha))
            {
                RunOp(st.alpha, program, st, s, pairs, s.alphaResult);
                alpha = &s.alphaResult;
            }
        }
        SpanColor& dest = st.toTemp ? s.temp : s.current;
        for (int32_t i = 0; i < pairs; ++i)
            dest.SetPair(i, Select(kAlphaLanes, alpha->Pair(i), s.colorResult.Pair(i)));
    }
}

} // namespace gfx::raster
