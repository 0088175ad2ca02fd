/*
 * Clips homogeneous vertices, which are stride floats each with x, y, z, w first. They are clipped
 * against a minimum-w plane, two optional depth planes and four guard-band planes, then against
 * the per-vertex clip distances stored at clipOffset_. Configure must run before clipping and
 * sizes the buffer of made vertices. Each Clip or ClipSegment call restarts that buffer, so the
 * pointers it returns stay valid only until the next such call. Clip cuts the polygon by one plane
 * at a time, moving vertex pointers between two buffers.
 */
#include "platform/gfxcpu/RasterClipper.h"

#include "platform/gfxcpu/RasterMath.h"

#include <algorithm>

namespace gfx::raster
{
namespace
{

// Cuts a convex polygon can make: two per plane.
constexpr size_t kMaxMade = 2 * (7 + 8);

} // namespace

void Clipper::Configure(int32_t stride, int32_t clipOffset, int32_t clipCount, bool depthPlanes,
                        double guardX, double guardY)
{
    stride_ = stride;
    clipOffset_ = clipOffset;
    clipCount_ = clipCount;
    depthPlanes_ = depthPlanes;
    guardX_ = guardX;
    guardY_ = guardY;
    // Every made vertex is written whole before it is read: grow only.
    if (made_.size() < kMaxMade * size_t(stride)) made_.resize(kMaxMade * size_t(stride));
}

double Clipper::Distance(const float* v, int32_t plane) const
{
    const double x = v[0], y = v[1], z = v[2], w = v[3];
    switch (plane)
    {
    case 0:
        // Keeps w above a minimum so that the later divide by w stays bounded.
        return w - kMinW;
    case 1:
        // Without depth planes, the distance of 1 means these planes never cut.
        return depthPlanes_ ? z : 1.0;
    case 2:
        return depthPlanes_ ? w - z : 1.0;
    case 3:
        // Inside means x <= guardX_*w; for a viewport 800 wide, guardX_ is 1+8192/400 = 21.48, so
        // at w = 1 an x of 30 gives a distance of -8.52 and is cut.
        return guardX_ * w - x;
    case 4:
        return guardX_ * w + x;
    case 5:
        return guardY_ * w - y;
    case 6:
        return guardY_ * w + y;
    default:
        // Planes past the fixed ones read the vertex's own clip distance.
        return v[clipOffset_ + plane - kFixedPlanes];
    }
}

bool Clipper::FinitePosition(const float* v)
{
    return IsFinite(v[0]) && IsFinite(v[1]) && IsFinite(v[2]) && IsFinite(v[3]);
}

const float* Clipper::PointOn(const float* a, const float* b, double t)
{
    float* out = made_.data() + madeCount_++ * size_t(stride_);
    for (int32_t k = 0; k < stride_; ++k)
        out[k] = float(double(a[k]) + t * (double(b[k]) - double(a[k])));
    return out;
}

const float* Clipper::Intersect(const float* a, const float* b, double da, double db)
{
    // The zero crossing of the distance: with da 2 and db -6, t is 2/8 = 0.25.
    return PointOn(a, b, da / (da - db));
}

bool Clipper::ClipSegment(const float* a, const float* b, const float*& from, const float*& to)
{
    // Discards the vertices made by the previous call.
    madeCount_ = 0;
    if (!FinitePosition(a) || !FinitePosition(b)) return false;
    double t0 = 0, t1 = 1;
    for (int32_t p = 0; p < PlaneCount(); ++p)
    {
        const double da = Distance(a, p), db = Distance(b, p);
        // Written as !(>= 0) so that a NaN distance counts as outside.
        if (!(da >= 0) && !(db >= 0)) return false;
        // An outside start moves t0 forward to the crossing; an outside end pulls t1 back.
        if (!(da >= 0)) t0 = std::max(t0, da / (da - db));
        if (!(db >= 0)) t1 = std::min(t1, da / (da - db));
    }
    // An empty or reversed range means no part of the segment is inside all planes.
    if (!(t0 < t1)) return false;
    from = t0 > 0 ? PointOn(a, b, t0) : a;
    to = t1 < 1 ? PointOn(a, b, t1) : b;
    // The made end points are checked again, since interpolation can overflow.
    return FinitePosition(from) && FinitePosition(to);
}

std::span<const float* const> Clipper::Clip(std::span<const float* const> polygon)
{
    madeCount_ = 0;
    std::vector<const float*>* in = &buffers_[0];
    std::vector<const float*>* out = &buffers_[1];
    in->assign(polygon.begin(), polygon.end());
    // Any non-finite position rejects the whole polygon.
    for (const float* v : *in)
        if (!FinitePosition(v)) return {};
    // Stops once a plane has removed everything.
    for (int32_t p = 0; p < PlaneCount() && !in->empty(); ++p)
    {
        out->clear();
        const size_t n = in->size();
        bool cut = false;
        for (size_t i = 0; i < n; ++i)
        {
            const float* a = (*in)[i];
            const float* b = (*in)[(i + 1) % n];
            const double da = Distance(a, p);
            const double db = Distance(b, p);
            const bool aIn = da >= 0;
            const bool bIn = db >= 0;
            if (aIn) out->push_back(a);
            // An edge that crosses the plane gets a vertex where it crosses, as long as made_ has
            // room.
            if (aIn != bIn && madeCount_ < kMaxMade)
            {
                out->push_back(Intersect(a, b, da, db));
                cut = true;
            }
            if (!aIn) cut = true;
        }
        // When nothing was cut, `out` holds the same vertices as `in`, so `in` is kept.
        if (cut) std::swap(in, out);
    }
    if (in->size() < 3) return {};
    for (const float* v : *in)
        if (!FinitePosition(v)) return {};
    // The span points into buffers_ and holds only until the next Clip call.
    return *in;
}

} // namespace gfx::raster
