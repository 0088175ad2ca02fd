#include "game/world/vis/krVisClip.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pixels of guard band on each side: triangles reaching no farther are drawn
// without x, y clipping, their pixels bounded by the buffer instead.
constexpr double kGuardPixels = 16384.0;
constexpr int32_t kPlaneCount = 6;

struct HVertex
{
    double x, y, z, w;
};

// Signed distance to plane `plane` of the clip volume; inside when >= 0.
double Distance(const HVertex& v, int32_t plane, double guard)
{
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

int32_t Outcode(const HVertex& v, double guard)
{
    int32_t code = 0;
    for (int32_t plane = 0; plane < kPlaneCount; ++plane)
        if (Distance(v, plane, guard) < 0.0) code |= 1 << plane;
    return code;
}

// Measured from the inside end, so both triangles of a shared edge get the
// same point whichever way round they walk it.
HVertex Intersect(const HVertex& in, const HVertex& out, double dIn, double dOut)
{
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
        if (da >= 0.0) out[n++] = a;
        if ((da >= 0.0) != (db >= 0.0)) out[n++] = da >= 0.0 ? Intersect(a, b, da, db) : Intersect(b, a, db, da);
    }
    return n;
}

krVisScreenVertex ToScreen(const HVertex& v, int32_t size, double guard)
{
    const double inverseW = 1.0 / v.w;
    // Rounding may carry a clipped point a hair past its plane.
    const double nx = std::clamp(v.x * inverseW, -guard, guard);
    const double ny = std::clamp(v.y * inverseW, -guard, guard);
    const double scale = double(size) * double(kVisSubpixelOne);
    krVisScreenVertex s;
    s.x = std::llround((nx * 0.5 + 0.5) * scale);
    s.y = std::llround((0.5 - ny * 0.5) * scale);
    s.z = float(std::clamp(v.z * inverseW, 0.0, 1.0));
    return s;
}
} // namespace

int32_t krVisClipTriangle(const float clip[3][4], int32_t size, krVisScreenVertex out[kVisMaxClippedVertices])
{
    const double guard = 1.0 + 2.0 * kGuardPixels / double(size);
    HVertex polygon[2][kVisMaxClippedVertices + 1];
    int32_t all = ~0;
    int32_t any = 0;
    for (int32_t i = 0; i < 3; ++i)
    {
        for (int32_t k = 0; k < 4; ++k)
            if (!std::isfinite(clip[i][k])) return 0;
        polygon[0][i] = {clip[i][0], clip[i][1], clip[i][2], clip[i][3]};
        const int32_t code = Outcode(polygon[0][i], guard);
        all &= code;
        any |= code;
    }
    if (all != 0) return 0;
    int32_t count = 3;
    int32_t current = 0;
    for (int32_t plane = 0; plane < kPlaneCount && count >= 3; ++plane)
    {
        if ((any & (1 << plane)) == 0) continue;
        count = ClipAgainst(polygon[current], count, polygon[current ^ 1], plane, guard);
        current ^= 1;
    }
    if (count < 3) return 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Only a vertex at the eye itself gets here with w = 0.
        if (!(polygon[current][i].w > 0.0)) return 0;
        out[i] = ToScreen(polygon[current][i], size, guard);
    }
    return count;
}
