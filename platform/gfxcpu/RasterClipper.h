#pragma once
// Clipping in homogeneous space: the near and far planes (0 <= z <= w), w above
// a tiny positive bound, a guard band several thousand pixels around the
// viewport, and the user clip planes, whose distances the vertex stage wrote
// into each vertex. Inside the guard band nothing is cut: the tiles' scissor
// removes what lies off the viewport, so shared edges stay exact.
#include <cstdint>
#include <span>
#include <vector>

namespace gfx::raster
{

class Clipper
{
public:
    // `stride` floats a vertex; x, y, z, w first; the user distances at
    // `clipOffset`. The guard band is given as the largest |x / w| and |y / w|.
    void Configure(int32_t stride, int32_t clipOffset, int32_t clipCount, bool depthPlanes, double guardX,
                   double guardY);

    // The polygon's vertices inside every plane, in order; empty when nothing
    // is left or a position is not finite. Pointers stay valid until the next call.
    std::span<const float* const> Clip(std::span<const float* const> polygon);

    // The part of a segment inside every plane as its two ends; false when
    // nothing is left.
    bool ClipSegment(const float* a, const float* b, const float*& from, const float*& to);

    // Outside at least one plane.
    bool NeedsClipping(const float* v) const
    {
        const double x = v[0], y = v[1], z = v[2], w = v[3];
        const bool inside = w - kMinW >= 0 && (!depthPlanes_ || (z >= 0 && w - z >= 0)) &&
                            guardX_ * w - x >= 0 && guardX_ * w + x >= 0 && guardY_ * w - y >= 0 &&
                            guardY_ * w + y >= 0;
        if (!inside) return true;
        for (int32_t p = 0; p < clipCount_; ++p)
            if (!(v[clipOffset_ + p] >= 0)) return true;
        return false;
    }
    static bool FinitePosition(const float* vertex);

private:
    int32_t PlaneCount() const { return kFixedPlanes + clipCount_; }
    double Distance(const float* v, int32_t plane) const;
    const float* Intersect(const float* a, const float* b, double da, double db);
    const float* PointOn(const float* a, const float* b, double t);

    static constexpr int32_t kFixedPlanes = 7;
    // Below this w a point is taken as behind the eye.
    static constexpr double kMinW = 1e-6;
    int32_t stride_ = 4;
    int32_t clipOffset_ = 4;
    int32_t clipCount_ = 0;
    bool depthPlanes_ = true;
    double guardX_ = 1;
    double guardY_ = 1;
    std::vector<float> made_; // vertices made by cuts
    size_t madeCount_ = 0;
    std::vector<const float*> buffers_[2];
};

} // namespace gfx::raster
