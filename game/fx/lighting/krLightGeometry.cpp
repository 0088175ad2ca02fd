/*
 * Builds the quad and icosphere light shapes into one vertex array and one index array and
 * measures the sphere's inradius.
 */
#include "game/fx/lighting/krLightGeometry.h"

#include "engine/core/math/krMathIcosphere.h"
#include "engine/core/math/krVertex.h"

#include <algorithm>
#include <cmath>

krLightGeometry BuildLightGeometry()
{
    krLightGeometry g;
    g.vertices = {-1, -1, 0, 0, 1, -1, 0, 0, 1, 1, 0, 0, -1, 1, 0, 0};
    g.indices = {0, 2, 1, 0, 3, 2};
    g.quad = {{0, 4}, {0, 6}};
    std::vector<krVertex> sphere;
    std::vector<int32_t> sphereIndices;
    BuildIcosphere(sphere, sphereIndices, 1);
    // The quad fills vertices 0 to 3 and indices 0 to 5, so the sphere's vertices start at 4 and
    // its indices at 6.
    const int32_t first = 4;
    for (const krVertex& v : sphere)
        g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z, 0.0f});
    for (const int32_t index : sphereIndices)
        g.indices.push_back(uint16_t(index + first));
    g.sphere = {{first, int32_t(sphere.size())}, {6, int32_t(sphereIndices.size())}};
    for (size_t i = 0; i + 2 < sphereIndices.size(); i += 3)
    {
        const krVertex& a = sphere[size_t(sphereIndices[i])];
        const krVertex& b = sphere[size_t(sphereIndices[i + 1])];
        const krVertex& c = sphere[size_t(sphereIndices[i + 2])];
        const krVertex n = Cross(b - a, c - a);
        const float length = std::sqrt(Dot(n, n));
        // Each face's plane lies |n·a| / |n| from the centre; degenerate faces are skipped.
        if (length > 0.0f) g.sphereInradius = std::min(g.sphereInradius, std::fabs(Dot(n, a)) / length);
    }
    return g;
}
