#pragma once
// The GPU vertices of the decal pools and of the car shadow, one stream each,
// and the element lists the video device is given for them. Colours are
// D3DCOLOR: B, G, R, A in memory.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krVertexElement.h"

#include <cstdint>
#include <vector>

struct krDecalVertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv[2];
};
static_assert(sizeof(krDecalVertex) == 36);

struct krShadowVertex
{
    float position[3];
    uint32_t colour;
    float uv[2];
};
static_assert(sizeof(krShadowVertex) == 24);

std::vector<krVertexElement> DecalVertexElements();
std::vector<krVertexElement> ShadowVertexElements();

class krShader;
class krVertexBuffer;
class krVertexFormat;
class krVideo;

// The device, with format, buffer (stream 0) and shader bound, when the
// shader's style draws in the message's pass; null, with nothing touched, when
// it does not or there is no shader or device. withoutIndices unbinds the
// index buffer before the shader.
krVideo* BindDecalPass(krVideo* video, const krRenderContext& render, krShader* shader,
                       krVertexFormat* format, krVertexBuffer* buffer, bool withoutIndices);
