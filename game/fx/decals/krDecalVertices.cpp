/*
 * Describes the two vertex layouts to the video device and binds one decal draw. Each element list
 * matches its struct byte for byte, all on stream 0. BindDecalPass tests the shader's pass mask
 * first, then binds in this order: format, stream, optional index unbind, shader.
 */
#include "game/fx/decals/krDecalVertices.h"

#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"

namespace
{
// Declaration types and usages as the device numbers them.
constexpr uint8_t kDecalFloat2 = 1, kDecalFloat3 = 2, kDecalColour = 4;
constexpr uint8_t kDecalPosition = 0, kDecalNormal = 3, kDecalTexCoord = 5, kDecalColourUsage = 10;
} // namespace

std::vector<krVertexElement> DecalVertexElements()
{
    // Three floats take 12 bytes, so the normal sits at 12, the colour at 24 and the uv at 28,
    // ending at 36 as the header asserts.
    return {{0, 0, kDecalFloat3, 0, kDecalPosition, 0},
            {0, 12, kDecalFloat3, 0, kDecalNormal, 0},
            {0, 24, kDecalColour, 0, kDecalColourUsage, 0},
            {0, 28, kDecalFloat2, 0, kDecalTexCoord, 0}};
}

std::vector<krVertexElement> ShadowVertexElements()
{
    return {{0, 0, kDecalFloat3, 0, kDecalPosition, 0},
            {0, 12, kDecalColour, 0, kDecalColourUsage, 0},
            {0, 16, kDecalFloat2, 0, kDecalTexCoord, 0}};
}

krVideo* BindDecalPass(krVideo* video, const krRenderContext& render, krShader* shader,
                       krVertexFormat* format, krVertexBuffer* buffer, bool withoutIndices)
{
    if (!shader || !video) return nullptr;
    // A zero AND of the style's pass mask with this message's pass bit skips the pass and leaves
    // every device binding as it was.
    if ((krBlockPassMask(shader, render.style) & render.passBit) == 0) return nullptr;
    video->SetVertexFormat(format);
    video->SetInstanceStreams(0, buffer);
    if (withoutIndices) video->SetIndexBuffer(nullptr);
    video->SetShader(shader, render.pass, render.style);
    return video;
}
