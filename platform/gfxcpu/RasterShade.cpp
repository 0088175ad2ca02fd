/*
 * Shades one span with the general routine. ShadeGeneral marks the span's pixels live, computes
 * per-pixel w for perspective primitives, interpolates the colour attributes into 16-bit lanes,
 * runs the texture stages, adds specular, applies the tests and writes the pixels that survive.
 * The depth and stencil test runs before any colour work when no alpha test is set, and after the
 * alpha test otherwise. ChooseRoutines installs a fused fast path when one fits the program, and
 * ShadeGeneral when none does.
 */
#include "platform/gfxcpu/RasterShade.h"

#include "platform/gfxcpu/RasterFastPaths.h"
#include "platform/gfxcpu/RasterStages.h"

#include <algorithm>

namespace gfx::raster
{
namespace
{

// Lane of the attribute channels red, green, blue, alpha.
constexpr int kLaneOfChannel[4] = {kLaneRed, kLaneGreen, kLaneBlue, kLaneAlpha};

void AddSpecular(int32_t pairs, SpanScratch& s)
{
    // The zero lanes are the fourth lane of each of the pair's two pixels, so the specular sum
    // changes only the three colour lanes and never alpha.
    const U16x8 colourLanes{0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    for (int32_t i = 0; i < pairs; ++i)
        s.current.SetPair(i, AddSat(s.current.Pair(i), s.specular.Pair(i) & colourLanes));
}

} // namespace

void PerspectiveWeights(const Primitive& p, int32_t y, int32_t x, int32_t n, SpanScratch& s)
{
    const Plane& q = p.Planes()[kInverseWPlane];
    const float start = float(q.At(x, y));
    const float step = float(q.dx);
    for (int32_t i = 0; i < n; ++i)
    {
        const float inverse = start + step * float(i);
        // A 1/w of zero or below gives a weight of 0 instead of a division by zero or a negative
        // w.
        s.perspectiveW[i] = inverse > 0.0f ? 1.0f / inverse : 0.0f;
    }
}

void InterpolateColor(const Primitive& p, int32_t first, int32_t y, int32_t x, int32_t n,
                      const SpanScratch& s, SpanColor& out)
{
    const Plane* planes = p.Planes() + kFirstAttributePlane + first;
    for (int c = 0; c < 4; ++c)
    {
        const Plane& plane = planes[c];
        const int lane = kLaneOfChannel[c];
        const float start = float(plane.At(x, y));
        const float step = float(plane.dx);
        if (p.perspective)
            for (int32_t i = 0; i < n; ++i)
                out.lanes[i * 4 + lane] = UnitToByte((start + step * float(i)) * s.perspectiveW[i]);
        else if (step == 0.0f)
            for (int32_t i = 0, v = UnitToByte(start); i < n; ++i)
                out.lanes[i * 4 + lane] = uint16_t(v);
        else
            for (int32_t i = 0; i < n; ++i)
                out.lanes[i * 4 + lane] = UnitToByte(start + step * float(i));
    }
}

void ShadeGeneral(const Program& program, const Primitive& p, int32_t y, int32_t x, int32_t count,
                  SpanScratch& s)
{
    // Rounds up to even, so a count of 5 gives 6. The extra pixel is computed but is never marked
    // live, tested or written, because those steps take count.
    const int32_t n = (count + 1) & ~1; // producers fill whole pairs
    std::fill_n(s.live, count, uint8_t(1));
    if (p.perspective) PerspectiveWeights(p, y, x, n, s);
    // With alpha testing the depth test waits, so depth and stencil are written only for pixels
    // that also pass alpha.
    const bool depthFirst = program.depth.Active() && !program.alphaTest;
    if (depthFirst && !DepthStencilSpan(program, p, y, x, count, s)) return;

    InterpolateColor(p, program.layout.diffuse, y, x, n, s, s.diffuse);
    if (program.usesSpecular) InterpolateColor(p, program.layout.specular, y, x, n, s, s.specular);
    RunStages(program, p, y, x, n, s);
    if (program.specularAdd) AddSpecular(PairsOf(n), s);

    if (program.alphaTest)
    {
        if (!AlphaTestSpan(program, count, s)) return;
        if (program.depth.Active() && !DepthStencilSpan(program, p, y, x, count, s)) return;
    }
    for (int32_t i = 0; i < count; ++i)
        s.samples += s.live[i];
    WriteSpan(program, y, x, count, s);
}

void ChooseRoutines(Program& program)
{
    // ChooseFastPath may return null, which leaves the general routine.
    program.shade = ChooseFastPath(program, program.shadeRows);
    if (!program.shade) program.shade = ShadeGeneral;
}

} // namespace gfx::raster
