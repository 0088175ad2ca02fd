/*
 * Turns screen-space triangles and quads into primitives for a sink. Corners are snapped to 1/256
 * pixel, culled by winding and rewound clockwise; the primitive is then bounded by the scissor and
 * given edge functions plus planes for depth, 1/w and each attribute. With quad merging on and no
 * flat colours, Triangle holds each primitive back instead of submitting it. The next triangle
 * that shares an edge with it, has the same attributes there and lies on its planes turns it into
 * a convex quad, submitted as one primitive. Flush submits a held triangle as it is, and Quad
 * flushes first so the sink sees primitives in order.
 */
#include "platform/gfxcpu/RasterSetup.h"

#include "platform/gfx/RenderStates.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace gfx::raster
{
namespace
{

// Screen positions beyond this are clamped; clipping keeps real geometry far inside.
constexpr double kMaxCoordinate = double(1 << 20);

// To the nearest 1/256 pixel (ties to even).
int64_t Snap(double v)
{
    // Positions are clamped to ±2^20 pixels before scaling, so the products in Cross stay within
    // 64 bits. Example: 10.3 pixels is 2636.8 sub-pixels, snapped to 2637.
    const double scaled = ClampDouble(v, -kMaxCoordinate, kMaxCoordinate) * double(kSubPixel);
#if defined(__x86_64__)
    // Converts with the current rounding mode, which by default rounds ties to even, as nearbyint
    // does on the other branch.
    return _mm_cvtsd_si64(_mm_set_sd(scaled));
#else
    return int64_t(std::nearbyint(scaled));
#endif
}

int64_t Cross(const int64_t ax, const int64_t ay, const int64_t bx, const int64_t by)
{
    return ax * by - ay * bx;
}

// Lowest and highest pixel centre at or inside [lo, hi] (1/256 pixel units).
int32_t FirstCentre(int64_t lo)
{
    // Takes the ceiling by negating around FloorDiv: lo 300 gives pixel 2, and LastCentre(700)
    // also gives 2, so the range is one column.
    return int32_t(-FloorDiv(-lo, kSubPixel));
}

int32_t LastCentre(int64_t hi)
{
    return int32_t(FloorDiv(hi, kSubPixel));
}

bool Close(double predicted, double actual)
{
    // A relative tolerance with a floor: near 0 the limit is 1e-6, and at 1000 it is about 1e-3.
    return std::fabs(predicted - actual) <= 1e-6 * (1.0 + std::fabs(actual));
}

template <class Corner> bool Convex(const std::array<Corner, 4>& quad)
{
    // Every turn a→b→d must be strictly positive, the winding Triangle produces after its swap.
    // Collinear corners or a reflex corner make the quad fail.
    for (int k = 0; k < 4; ++k)
    {
        const Corner& a = quad[size_t(k)];
        const Corner& b = quad[size_t((k + 1) % 4)];
        const Corner& d = quad[size_t((k + 2) % 4)];
        if (Cross(b.x - a.x, b.y - a.y, d.x - b.x, d.y - b.y) <= 0) return false;
    }
    return true;
}

} // namespace

// planeCount_ is the fixed planes before kFirstAttributePlane plus one plane per attribute of the
// layout.
Setup::Setup(const Program& program, PrimitiveSink& sink, uint32_t cullMode, bool mergeQuads)
    : program_(program), sink_(sink), cullMode_(cullMode), mergeQuads_(mergeQuads),
      planeCount_(kFirstAttributePlane + program.layout.count)
{
}

bool Setup::Culled(uint32_t cullMode, int64_t doubleArea)
{
    // A positive area winds clockwise on the screen (y grows downwards).
    if (cullMode == uint32_t(CullMode::Clockwise)) return doubleArea > 0;
    if (cullMode == uint32_t(CullMode::CounterClockwise)) return doubleArea < 0;
    // Any other cull mode keeps both windings.
    return false;
}

void Setup::SetEdges(Primitive& p, const Snapped* c, int count) const
{
    p.edgeCount = uint8_t(count);
    p.rectangle = count == 4;
    for (int i = 0; i < count; ++i)
    {
        const Snapped& from = c[i];
        const Snapped& to = c[(i + 1) % count];
        const int64_t dx = to.x - from.x;
        const int64_t dy = to.y - from.y;
        Edge& e = p.edges[i];
        // With x and y in whole pixels, e.a*x + e.b*y + e.c equals the cross product of the edge
        // with the pixel taken relative to the edge's start, all in 1/256 pixel. Its sign tells
        // which side of the edge the pixel lies on.
        e.a = -dy * kSubPixel;
        e.b = dx * kSubPixel;
        e.c = dy * from.x - dx * from.y;
        // A shared edge appears reversed in its two primitives, so it is top-left in exactly one
        // of them. Only the other drops c by 1, which turns a value of 0 into -1.
        const bool topLeft = e.a > 0 || (e.a == 0 && e.b > 0);
        if (!topLeft) e.c -= 1; // centres exactly on other edges stay out
        e.absA = e.a < 0 ? -e.a : e.a;
        // rectangle stays set only when all four edges are horizontal or vertical.
        p.rectangle = p.rectangle && (e.a == 0 || e.b == 0);
        if (e.absA && e.b) // an upright edge keeps its column: no division (the steps stay 0)
        {
            // FloorDiv keeps the remainder in 0..absA-1 even for negative b: b -5 with absA 2
            // gives quotient -3 and remainder 1.
            e.rowQuotient = FloorDiv(e.b, e.absA);
            e.rowRemainder = e.b - e.rowQuotient * e.absA;
        }
    }
}

void Setup::SetBounds(Primitive& p, const Snapped* c, int count) const
{
    int64_t minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < count; ++i)
    {
        minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
    }
    const Rect& s = program_.scissor;
    // The pixel range of the corners' box, cut to the scissor, whose right and bottom are
    // exclusive. A min above its max means no pixel is covered.
    p.minX = std::max(FirstCentre(minX), s.left);
    p.maxX = std::min(LastCentre(maxX), s.right - 1);
    p.minY = std::max(FirstCentre(minY), s.top);
    p.maxY = std::min(LastCentre(maxY), s.bottom - 1);
}

double Setup::DepthOffset(const Plane& depth) const
{
    const DepthStencil& ds = program_.depth;
    // A constant bias plus the slope bias times the larger per-pixel depth step along x or y.
    return ds.bias + ds.slopeBias * std::max(std::fabs(depth.dx), std::fabs(depth.dy));
}

Primitive* Setup::Build(const Snapped* c, const ScreenVertex* const* v, int count, bool back,
                        const float* flat)
{
    // The primitive is constructed in sink memory sized for planeCount_ planes following it.
    Primitive* p = ::new (static_cast<void*>(sink_.Allocate(Primitive::SizeWith(planeCount_)))) Primitive();
    p->program = &program_;
    p->back = back;
    p->planeCount = uint16_t(planeCount_);
    SetBounds(*p, c, count);
    // A primitive that covers no pixel centre inside the scissor yields null.
    if (p->minX > p->maxX || p->minY > p->maxY) return nullptr;
    // perspective is set when any corner's q differs from the first corner's. With equal q the
    // planes interpolate the attributes directly.
    for (int i = 1; i < count; ++i)
        p->perspective = p->perspective || v[i]->q != v[0]->q;
    SetPlanes(*p, c, v, flat);
    return p;
}

void Setup::SetPlanes(Primitive& primitive, const Snapped* c, const ScreenVertex* const* v,
                      const float* flat) const
{
    Primitive* p = &primitive;
    // Corners are taken relative to corner 0 so the fit works on small differences. Only the first
    // three corners are used, so a quad's planes come from corners 0-2.
    const double x0 = double(c[0].x) / kSubPixel, y0 = double(c[0].y) / kSubPixel;
    const double x1 = double(c[1].x) / kSubPixel - x0, y1 = double(c[1].y) / kSubPixel - y0;
    const double x2 = double(c[2].x) / kSubPixel - x0, y2 = double(c[2].y) / kSubPixel - y0;
    const double area = x1 * y2 - x2 * y1;
    Plane* planes = p->Planes();
    auto fit = [&](double f0, double f1, double f2, Plane& pl)
    {
        f1 -= f0;
        f2 -= f0;
        // Cramer's rule on the two edge vectors, where area is twice the signed triangle area in
        // pixels. Example: corners (0,0), (1,0) and (0,1) with values 0, 1 and 0 give dx 1, dy 0
        // and base 0, so the value is x.
        pl.dx = (f1 * y2 - f2 * y1) / area;
        pl.dy = (f2 * x1 - f1 * x2) / area;
        pl.base = f0 - pl.dx * x0 - pl.dy * y0;
    };
    fit(v[0]->z, v[1]->z, v[2]->z, planes[kDepthPlane]);
    fit(v[0]->q, v[1]->q, v[2]->q, planes[kInverseWPlane]);
    const float *a0 = v[0]->attributes, *a1 = v[1]->attributes, *a2 = v[2]->attributes;
    Plane* attributes = planes + kFirstAttributePlane;
    const int32_t count = planeCount_ - kFirstAttributePlane;
    // Under perspective the fitted values are attribute times q, which is linear on the screen.
    if (p->perspective)
        for (int32_t k = 0; k < count; ++k)
            fit(a0[k] * v[0]->q, a1[k] * v[1]->q, a2[k] * v[2]->q, attributes[k]);
    else
        for (int32_t k = 0; k < count; ++k)
            fit(a0[k], a1[k], a2[k], attributes[k]);

    // The offset is added after the fit, and Predicts takes it off again before comparing depths.
    planes[kDepthPlane].base += DepthOffset(planes[kDepthPlane]);

    if (flat)
    {
        const AttributeLayout& l = program_.layout;
        // A negative start marks a colour the layout lacks; its planes are left as fitted.
        for (int32_t first : {l.diffuse, l.specular})
            for (int32_t k = 0; first >= 0 && k < 4; ++k)
            {
                const Plane& q = planes[kInverseWPlane];
                const double value = flat[first + k];
                Plane& pl = planes[kFirstAttributePlane + first + k];
                // Under perspective this is the flat value times the 1/w plane, so value over q
                // stays constant; otherwise it is a constant plane.
                pl = p->perspective ? Plane{q.base * value, q.dx * value, q.dy * value} : Plane{value, 0, 0};
            }
    }
    NoteFlatDiffuse(*p);
}

void Setup::NoteFlatDiffuse(Primitive& p) const
{
    const Plane* c = p.Planes() + kFirstAttributePlane + program_.layout.diffuse;
    // A colour counts as flat only without perspective and with zero slopes on all four channels.
    // diffuse then caches it packed, with alpha from channel 3 and red, green and blue from
    // channels 0, 1 and 2.
    p.flatDiffuse = !p.perspective;
    for (int k = 0; k < 4; ++k)
        p.flatDiffuse = p.flatDiffuse && c[k].dx == 0 && c[k].dy == 0;
    // As the interpolation rounds: the plane's value as a float, to a byte.
    auto byte = [&](int k) { return uint32_t(UnitToByte(float(c[k].base))); };
    if (p.flatDiffuse) p.diffuse = MakeArgb(byte(3), byte(0), byte(1), byte(2));
}

bool Setup::Predicts(const Primitive& held, const ScreenVertex& r, const Snapped& rc) const
{
    const double rx = double(rc.x) / kSubPixel, ry = double(rc.y) / kSubPixel;
    const Plane* planes = held.Planes();
    const Plane& depth = planes[kDepthPlane];
    // Checks that the held triangle's planes, evaluated at the new corner's snapped position, give
    // that vertex's depth (offset removed), q and every attribute. If so, the quad can be drawn
    // with the triangle's planes unchanged.
    if (!Close(depth.At(rx, ry) - DepthOffset(depth), r.z) || !Close(planes[kInverseWPlane].At(rx, ry), r.q))
        return false;
    const Plane* attributes = planes + kFirstAttributePlane;
    const int32_t count = planeCount_ - kFirstAttributePlane;
    // Under perspective the planes hold attribute times q, so the vertex's attributes are scaled
    // the same way.
    const double scale = held.perspective ? r.q : 1.0;
    for (int32_t k = 0; k < count; ++k)
        if (!Close(attributes[k].At(rx, ry), r.attributes[k] * scale)) return false;
    return true;
}

bool Setup::TryJoin(const Snapped* c, const ScreenVertex* const* v, bool back)
{
    Primitive* held = held_.primitive;
    // A front-facing and a back-facing triangle never merge.
    if (held->back != back) return false;
    auto same = [](const Snapped& a, const Snapped& b) { return a.x == b.x && a.y == b.y; };
    const int32_t count = program_.layout.count;
    auto sameAttributes = [count](const float* a, const float* b)
    { return a == b || std::memcmp(a, b, size_t(count) * sizeof(float)) == 0; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const int i1 = (i + 1) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Both triangles wind clockwise, so a shared edge runs the opposite way in each: the
            // new j→j1 against the held i1→i.
            if (!same(c[j], held_.corners[size_t(i1)]) || !same(c[j1], held_.corners[size_t(i)])) continue;
            // Matching positions with different attributes end the search at once.
            if (!sameAttributes(v[j]->attributes, held_.attributes[size_t(i1)]) ||
                !sameAttributes(v[j1]->attributes, held_.attributes[size_t(i)]))
                return false;
            // The new corner j2 goes between the shared edge's ends. That gives held i, j2, held
            // i1 and the held third corner, still clockwise.
            const std::array<Snapped, 4> quad{held_.corners[size_t(i)], c[j2], held_.corners[size_t(i1)],
                                              held_.corners[size_t((i + 2) % 3)]};
            if (!Convex(quad) || !Predicts(*held, *v[j2], c[j2])) return false;
            // Build set perspective from the held corners alone, so a differing q on the new
            // corner would need planes the held primitive lacks.
            if (!held->perspective && v[j2]->q != v[j]->q) return false;
            // held_ is cleared first so Flush cannot submit the primitive a second time.
            held_.primitive = nullptr;
            // Emit recomputes the bounds from four corners; Build's bounds came from the triangle
            // alone.
            Emit(held, quad.data(), 4);
            return true;
        }
    return false;
}

void Setup::Triangle(const std::array<ScreenVertex, 3>& in, const float* flat)
{
    Triangle({&in[0], &in[1], &in[2]}, flat);
}

void Setup::Triangle(std::array<const ScreenVertex*, 3> v, const float* flat)
{
    std::array<Snapped, 3> c;
    for (int i = 0; i < 3; ++i)
        c[size_t(i)] = {Snap(v[size_t(i)]->x), Snap(v[size_t(i)]->y)};
    const int64_t area = Cross(c[1].x - c[0].x, c[1].y - c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    // Zero-area and culled triangles are dropped before any held triangle is flushed.
    if (area == 0 || Culled(cullMode_, area)) return;
    const bool back = area < 0;
    if (back) // clockwise from here on
    {
        std::swap(c[1], c[2]);
        std::swap(v[1], v[2]);
    }
    // Triangles with flat colours are never held or merged.
    const bool joinable = mergeQuads_ && !flat;
    if (joinable && held_.primitive && TryJoin(c.data(), v.data(), back)) return;
    // A failed join submits the held triangle, so only consecutive triangles merge.
    Flush();
    Primitive* p = Build(c.data(), v.data(), 3, back, flat);
    if (!p) return;
    // A triangle that cannot be joined is submitted at once. Otherwise it waits in held_ with its
    // corners and attribute pointers for the next triangle.
    if (!joinable) return Emit(p, c.data(), 3);
    held_.primitive = p;
    held_.corners = c;
    for (int i = 0; i < 3; ++i)
        held_.attributes[size_t(i)] = v[size_t(i)]->attributes;
}

void Setup::Quad(const std::array<ScreenVertex, 4>& in)
{
    // Any held triangle goes out first, keeping the submission order.
    Flush();
    std::array<Snapped, 4> c;
    for (int i = 0; i < 4; ++i)
        c[size_t(i)] = {Snap(in[size_t(i)].x), Snap(in[size_t(i)].y)};
    int64_t area = 0;
    // Shoelace sum over all four edges, giving twice the signed area.
    for (int i = 0; i < 4; ++i)
        area += Cross(c[size_t(i)].x, c[size_t(i)].y, c[size_t((i + 1) % 4)].x, c[size_t((i + 1) % 4)].y);
    if (area == 0) return;
    std::array<const ScreenVertex*, 4> v{&in[0], &in[1], &in[2], &in[3]};
    // Negative winding is reversed by swapping corners 1 and 3, which keeps corner 0. Quads are
    // never culled and always count as front-facing.
    if (area < 0)
    {
        std::swap(c[1], c[3]);
        std::swap(v[1], v[3]);
    }
    // Build fits the planes from corners 0-2 but takes perspective from all four corners.
    if (Primitive* p = Build(c.data(), v.data(), 4, false, nullptr)) Emit(p, c.data(), 4);
}

void Setup::Emit(Primitive* p, const Snapped* c, int count)
{
    // Edges and bounds come from the final corners, which for a merged quad differ from the ones
    // Build saw.
    SetEdges(*p, c, count);
    SetBounds(*p, c, count);
    sink_.Submit(p);
}

void Setup::Flush()
{
    // A held triangle is submitted as a triangle; with none held this does nothing.
    Primitive* held = held_.primitive;
    held_.primitive = nullptr;
    if (held) Emit(held, held_.corners.data(), 3);
}

} // namespace gfx::raster
