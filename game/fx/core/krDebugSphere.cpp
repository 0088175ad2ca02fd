/*
 * Builds an icosphere of depth 1, scales each vertex by the radius around the centre, and draws
 * its triangles in one colour. A null video draws nothing.
 */
#include "game/fx/core/krDebugSphere.h"

#include "engine/core/math/krMathIcosphere.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoTypes.h"

#include <vector>

void DrawDebugSphere(krVideo* video, const krVertex& centre, float radius, const krColor& colour)
{
    if (!video) return;
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    BuildIcosphere(vertices, indices, 1);
    for (krVertex& v : vertices)
        v = {v.x * radius + centre.x, v.y * radius + centre.y, v.z * radius + centre.z, 0.0f};
    // The icosphere's signed indices are copied into the unsigned list that the draw call takes.
    const std::vector<uint32_t> list(indices.begin(), indices.end());
    video->DrawIndexedColored(list.data(), {0, int32_t(list.size())}, vertices.data(),
                              {0, int32_t(vertices.size())}, colour, krTriangleList);
}
