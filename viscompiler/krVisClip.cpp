/*
 * Clips triangles given in homogeneous clip coordinates against six planes and maps the result to
 * an integer screen grid. krVisPrepareVertex runs once per vertex. It stores one outside bit per
 * plane, or kUnusable for a non-finite vertex or one with w <= 0, plus the screen position when
 * the vertex is inside. krVisClipTriangle then rejects the triangle, passes it through, or clips
 * it against only the planes some vertex lies outside. Clipping works in double precision,
 * alternating between two buffers.
 */
#include "viscompiler/krVisClip.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kPlaneCount = 6;

struct HVertex
{
    double x, y, z, w;
};

HVertex ToDouble(const float clip[4])
{
    return {clip[0], clip[1], clip[2], clip[3]};
}

// Signed distance to plane `plane` of the clip volume; inside when >= 0.
inline double Distance(const HVertex& v, int32_t plane, double guard)
{
    // Plane 0 keeps z >= 0 and plane 1 keeps z <= w; planes 2 and 3 keep x within ±guard * w, and
    // planes 4 and 5 do the same for y.
    switch (plane)
    {
    case 0: return v.z;
    case 1: return v.w - v.z;
    case 2: return guard * v.w + v.x;
    case 3: return guard * v.w - v.x;
    case 4: return guard * v.w + v.y;
    default: return guard * v.w - v.y;
    }
}

// Measured from the inside end, so both triangles of a shared edge get the
// same point whichever way round they walk it.
HVertex Intersect(const HVertex& in, const HVertex& out, double dIn, double dOut)
{
    // Here dIn >= 0 > dOut, so the denominator is positive and t lies in [0, 1).
    const double t = dIn / (dIn - dOut);
    return {in.x + t * (out.x - in.x), in.y + t * (out.y - in.y), in.z + t * (out.z - in.z),
            in.w + t * (out.w - in.w)};
}

int32_t ClipAgainst(const HVertex* in, int32_t count, HVertex* out, int32_t plane, double guard)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const HVertex& a = in[i];
        const HVertex& b = in[(i + 1) % count];
        const double da = Distance(a, plane, guard);
        const double db = Distance(b, plane, guard);
        // For each edge a to b, a is kept if it is inside, and the crossing point is added when
        // the edge changes side; one plane adds at most one vertex to a convex polygon.
        if (da >= 0.0) out[n++] = a;
        if ((da >= 0.0) != (db >= 0.0)) out[n++] = da >= 0.0 ? Intersect(a, b, da, db) : Intersect(b, a, db, da);
    }
    return n;
}

// Round half away from zero, inline; |v| stays far below 2^62 here.
int64_t RoundToGrid(double v)
{
    // The cast truncates toward zero, so adding 0.5 with the value's sign rounds half away from
    // zero: 2.5 gives 3 and -2.5 gives -3.
    return int64_t(v + (v >= 0.0 ? 0.5 : -0.5));
}

krVisScreenVertex ToScreen(const HVertex& v, const krVisViewport& viewport)
{
    const double inverseW = 1.0 / v.w;
    // Rounding may carry a clipped point a hair past its plane.
    const double nx = std::clamp(v.x * inverseW, -viewport.guard, viewport.guard);
    const double ny = std::clamp(v.y * inverseW, -viewport.guard, viewport.guard);
    krVisScreenVertex s;
    // nx = -1 maps to 0 and nx = 1 to scale; y is flipped, so ny = 1 maps to 0 and ny = -1 to
    // scale.
    s.x = RoundToGrid((nx * 0.5 + 0.5) * viewport.scale);
    s.y = RoundToGrid((0.5 - ny * 0.5) * viewport.scale);
    // Depth z / w is clamped to [0, 1], the range that planes 0 and 1 allow.
    s.z = float(std::clamp(v.z * inverseW, 0.0, 1.0));
    return s;
}
} // namespace

void krVisPrepareVertex(const float clip[4], const krVisViewport& viewport, krVisClipVertex& out)
{
    for (int32_t k = 0; k < 4; ++k)
        out.clip[k] = clip[k];
    // The screen position stays zeroed for every vertex that is outside or unusable.
    out.screen = {};
    if (!(std::isfinite(clip[0]) && std::isfinite(clip[1]) && std::isfinite(clip[2]) && std::isfinite(clip[3])))
    {
        out.outside = krVisClipVertex::kUnusable;
        return;
    }
    const double guard = viewport.guard;
    const HVertex v = ToDouble(clip);
    // Unrolled by hand: the same distances as the clipper's, without its loop.
    out.outside = int32_t(Distance(v, 0, guard) < 0.0) | int32_t(Distance(v, 1, guard) < 0.0) << 1 |
                  int32_t(Distance(v, 2, guard) < 0.0) << 2 | int32_t(Distance(v, 3, guard) < 0.0) << 3 |
                  int32_t(Distance(v, 4, guard) < 0.0) << 4 | int32_t(Distance(v, 5, guard) < 0.0) << 5;
    // An outside vertex keeps only its bits and its clip coordinates, which the clipper works
    // from.
    if (out.outside != 0) return;
    // Inside every plane w >= 0; only the eye itself has w = 0.
    if (!(v.w > 0.0))
        out.outside = krVisClipVertex::kUnusable;
    else
        out.screen = ToScreen(v, viewport);
}

int32_t krVisClipTriangle(const krVisClipVertex& a, const krVisClipVertex& b, const krVisClipVertex& c,
                          const krVisViewport& viewport, krVisScreenVertex out[kVisMaxClippedVertices])
{
    const int32_t any = a.outside | b.outside | c.outside;
    // No polygon results when all three vertices lie outside the same plane, or when any vertex is
    // unusable.
    if ((a.outside & b.outside & c.outside) != 0 || (any & krVisClipVertex::kUnusable) != 0) return 0;
    // With every vertex inside, the prepared screen positions are reused without clipping.
    if (any == 0)
    {
        out[0] = a.screen;
        out[1] = b.screen;
        out[2] = c.screen;
        return 3;
    }
    const double guard = viewport.guard;
    HVertex polygon[2][kVisMaxClippedVertices + 1] = {{ToDouble(a.clip), ToDouble(b.clip), ToDouble(c.clip)}};
    int32_t count = 3;
    int32_t current = 0;
    for (int32_t plane = 0; plane < kPlaneCount && count >= 3; ++plane)
    {
        // A plane that no vertex lies outside cannot cut the triangle, so it is skipped.
        if ((any & (1 << plane)) == 0) continue;
        count = ClipAgainst(polygon[current], count, polygon[current ^ 1], plane, guard);
        current ^= 1;
    }
    // Fewer than three vertices left means the clipped polygon has no area.
    if (count < 3) return 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Any clipped point with w <= 0 drops the whole triangle.
        if (!(polygon[current][i].w > 0.0)) return 0;
        out[i] = ToScreen(polygon[current][i], viewport);
    }
    return count;
}
