#include "game/fx/lighting/krLightGeometry.h"

#include "engine/core/math/krMathIcosphere.h"
#include "engine/core/math/krVertex.h"

krLightGeometry BuildLightGeometry()
{
    krLightGeometry g;
    g.vertices = {-1, -1, 0, 0, 1, -1, 0, 0, 1, 1, 0, 0, -1, 1, 0, 0};
    g.indices = {0, 2, 1, 0, 3, 2};
    g.quad = {{0, 4}, {0, 6}};
    std::vector<krVertex> sphere;
    std::vector<int32_t> sphereIndices;
    BuildIcosphere(sphere, sphereIndices, 1);
    const int32_t first = 4;
    for (const krVertex& v : sphere)
        g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z, 0.0f});
    for (const int32_t index : sphereIndices)
        g.indices.push_back(uint16_t(index + first));
    g.sphere = {{first, int32_t(sphere.size())}, {6, int32_t(sphereIndices.size())}};
    return g;
}
