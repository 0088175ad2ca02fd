#include "game/world/vis/krVisTriangle.h"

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
} // namespace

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

    const int64_t lowX = std::min({a.x, b.x, c.x}), highX = std::max({a.x, b.x, c.x});
    const int64_t lowY = std::min({a.y, b.y, c.y}), highY = std::max({a.y, b.y, c.y});
    minX = int32_t(std::max<int64_t>(FirstCentreFrom(lowX), 0));
    maxX = int32_t(std::min<int64_t>(LastCentreTo(highX), size - 1));
    minY = int32_t(std::max<int64_t>(FirstCentreFrom(lowY), 0));
    maxY = int32_t(std::min<int64_t>(LastCentreTo(highY), size - 1));
    if (minX > maxX || minY > maxY) return false;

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
    }

    minZ = std::min({a.z, b.z, c.z});
    maxZ = std::max({a.z, b.z, c.z});
    // Depth is affine in screen space: solve its plane from the three vertices.
    const double ab = double(b.z) - double(a.z), ac = double(c.z) - double(a.z);
    const double bx = double(b.x - a.x), by = double(b.y - a.y);
    const double cx = double(c.x - a.x), cy = double(c.y - a.y);
    const double perX = (ab * cy - ac * by) / double(area) * double(kVisSubpixelOne);
    const double perY = (ac * bx - ab * cx) / double(area) * double(kVisSubpixelOne);
    const double originX = double(int64_t(minX) * kVisSubpixelOne + kHalf - a.x) / double(kVisSubpixelOne);
    const double originY = double(kHalf - a.y) / double(kVisSubpixelOne);
    depthAtOrigin_ = double(a.z) + perX * originX + perY * originY;
    depthPerRow_ = perY;
    depthStepX_ = float(perX);
    return true;
}

void krVisTriangle::RowSpan(int32_t y, int32_t& first, int32_t& last) const
{
    int64_t lo = minX, hi = maxX;
    const int64_t centreY = int64_t(y) * kVisSubpixelOne + kHalf;
    for (const Edge& edge : edges_)
    {
        // E(i) = dx (cy - y0) - dy (cx(i) - x0) + bias must be >= 0, with
        // cx(i) = i * one + half: E(i) = c - dy * one * i.
        const int64_t c = edge.dx * (centreY - edge.y0) - edge.dy * (kHalf - edge.x0) + edge.bias;
        const int64_t slope = -edge.dy * kVisSubpixelOne;
        if (slope > 0)
            lo = std::max(lo, -FloorDiv(c, slope));
        else if (slope < 0)
            hi = std::min(hi, FloorDiv(c, -slope));
        else if (c < 0)
            hi = lo - 1;
        if (lo > hi) break;
    }
    first = int32_t(lo);
    last = int32_t(std::max(hi, lo - 1));
}

float krVisTriangle::RowDepth(int32_t y) const
{
    return float(depthAtOrigin_ + depthPerRow_ * double(y));
}
