#include "viscompiler/krVisTriangle.h"

#include <algorithm>

namespace
{
constexpr int64_t kHalf = kVisSubpixelOne / 2;

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d)
{
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// First pixel index whose centre is at or after the fixed-point coordinate v.
int64_t FirstCentreFrom(int64_t v)
{
    return -FloorDiv(kHalf - v, kVisSubpixelOne);
}

// Last pixel index whose centre is at or before v.
int64_t LastCentreTo(int64_t v)
{
    return FloorDiv(v - kHalf, kVisSubpixelOne);
}

// A double estimate within lo - 1..hi + 1 as an integer, rounded up or down.
int64_t Estimate(double q, int64_t lo, int64_t hi, bool up)
{
    q = std::clamp(q, double(lo - 1), double(hi + 1));
    int64_t i = int64_t(q);
    if (up && double(i) < q) ++i;
    if (!up && double(i) > q) --i;
    return i;
}
} // namespace

bool krVisPixelRect::FromBounds(int64_t lowX, int64_t highX, int64_t lowY, int64_t highY, int32_t size)
{
    minX = int32_t(std::max<int64_t>(FirstCentreFrom(lowX), 0));
    maxX = int32_t(std::min<int64_t>(LastCentreTo(highX), size - 1));
    minY = int32_t(std::max<int64_t>(FirstCentreFrom(lowY), 0));
    maxY = int32_t(std::min<int64_t>(LastCentreTo(highY), size - 1));
    return minX <= maxX && minY <= maxY;
}

bool krVisTriangle::Setup(const krVisScreenVertex& a, const krVisScreenVertex& b0, const krVisScreenVertex& c0,
                          int32_t size)
{
    // Areas are positive for (a, b, c) clockwise on the y-down screen; the
    // other winding is turned round, as nothing is culled.
    int64_t area = (b0.x - a.x) * (c0.y - a.y) - (b0.y - a.y) * (c0.x - a.x);
    if (area == 0) return false;
    const bool flip = area < 0;
    const krVisScreenVertex& b = flip ? c0 : b0;
    const krVisScreenVertex& c = flip ? b0 : c0;
    if (flip) area = -area;

    if (!rect.FromBounds(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                         std::max({a.y, b.y, c.y}), size))
        return false;

    const krVisScreenVertex* v[3] = {&a, &b, &c};
    for (int32_t i = 0; i < 3; ++i)
    {
        const krVisScreenVertex& s = *v[i];
        const krVisScreenVertex& e = *v[(i + 1) % 3];
        Edge& edge = edges_[i];
        edge.dx = e.x - s.x;
        edge.dy = e.y - s.y;
        edge.x0 = s.x;
        edge.y0 = s.y;
        const bool top = edge.dy == 0 && edge.dx > 0;
        const bool left = edge.dy < 0;
        edge.bias = (top || left) ? 0 : -1;
        edge.inverseSlope = edge.dy == 0 ? 0.0 : 1.0 / double(edge.dy * kVisSubpixelOne);
    }

    minZ = std::min({a.z, b.z, c.z});
    maxZ = std::max({a.z, b.z, c.z});
    // Depth is affine in screen space: solve its plane from the three vertices.
    const double ab = double(b.z) - double(a.z), ac = double(c.z) - double(a.z);
    const double bx = double(b.x - a.x), by = double(b.y - a.y);
    const double cx = double(c.x - a.x), cy = double(c.y - a.y);
    const double perX = (ab * cy - ac * by) / double(area) * double(kVisSubpixelOne);
    const double perY = (ac * bx - ab * cx) / double(area) * double(kVisSubpixelOne);
    const double originX = double(int64_t(rect.minX) * kVisSubpixelOne + kHalf - a.x) / double(kVisSubpixelOne);
    const double originY = double(kHalf - a.y) / double(kVisSubpixelOne);
    depthAtOrigin_ = double(a.z) + perX * originX + perY * originY;
    depthPerRow_ = perY;
    depthStepX_ = float(perX);
    return true;
}

void krVisTriangle::RowSpans(int32_t firstRow, int32_t rowCount, int32_t* first, int32_t* last) const
{
    for (int32_t r = 0; r < rowCount; ++r)
    {
        first[r] = rect.minX;
        last[r] = rect.maxX;
    }
    const int64_t lo = rect.minX, hi = rect.maxX;
    const int64_t centreY = int64_t(firstRow) * kVisSubpixelOne + kHalf;
    for (const Edge& edge : edges_)
    {
        // Covered where E(i) = c + slope * i >= 0, with the edge function
        // dx (cy - y0) - dy (cx - x0) + bias at the centre cx = i * one + half.
        // A double quotient guesses the crossing and exact integers settle it.
        const int64_t c0 = edge.dx * (centreY - edge.y0) - edge.dy * (kHalf - edge.x0) + edge.bias;
        const int64_t perRow = edge.dx * kVisSubpixelOne;
        const int64_t slope = -edge.dy * kVisSubpixelOne;
        if (slope > 0)
            for (int32_t r = 0; r < rowCount; ++r)
            {
                const int64_t c = c0 + perRow * r;
                int64_t i = Estimate(double(c) * edge.inverseSlope, lo, hi, true);
                if (c + slope * i < 0)
                    ++i;
                else if (c + slope * (i - 1) >= 0)
                    --i;
                first[r] = int32_t(std::max<int64_t>(first[r], i));
            }
        else if (slope < 0)
            for (int32_t r = 0; r < rowCount; ++r)
            {
                const int64_t c = c0 + perRow * r;
                int64_t i = Estimate(double(c) * edge.inverseSlope, lo, hi, false);
                if (c + slope * i < 0)
                    --i;
                else if (c + slope * (i + 1) >= 0)
                    ++i;
                last[r] = int32_t(std::min<int64_t>(last[r], i));
            }
        else
            for (int32_t r = 0; r < rowCount; ++r)
                if (c0 + perRow * r < 0) last[r] = first[r] - 1;
    }
    for (int32_t r = 0; r < rowCount; ++r)
        last[r] = std::max(last[r], first[r] - 1);
}

float krVisTriangle::RowDepth(int32_t y) const
{
    return float(depthAtOrigin_ + depthPerRow_ * double(y));
}
