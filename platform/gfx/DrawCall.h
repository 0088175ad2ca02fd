#pragma once
// A draw as the device validated it, which the device hands to its backend and
// to the CPU queue of what no backend drew.
#include "platform/gfx/Buffers.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Shaders.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexDeclaration.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gfx::raster
{

// The bytes of one stream: vertex i starts at bytes + i * stride and has at
// least `minStride` bytes there when it lies below `vertexLimit`.
struct StreamSource
{
    // The vertex buffer the bytes lie in, and where in it they begin (null: user memory).
    const Buffer* buffer = nullptr;
    uint32_t bufferOffset = 0;
    const uint8_t* bytes = nullptr;
    uint32_t stride = 0;
    uint64_t vertexLimit = 0;
};

// One draw call as the device validated it.
struct DrawCall
{
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    const PipelineState* state = nullptr;
    const std::vector<VertexElement>* elements = nullptr;
    std::array<StreamSource, kMaxStreams> streams{};
    // The vertices first .. first + count - 1 are transformed.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Indices (null: the vertices in order); the vertex of an index is
    // index + indexBias.
    const uint8_t* indices = nullptr;
    // The index buffer the indices lie in, and where in it they begin (null: user memory).
    const IndexBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 2;
    int64_t indexBias = 0;
    // Instead of a range: the vertex of each element in turn (a few indices
    // far apart), so that no vertex between them is transformed.
    std::vector<uint32_t> vertexList;
    std::array<const BaseTexture*, kTextureStages> textures{};
    Surface* target = nullptr;
    // Render targets 1 to 3, which only programs write.
    std::array<Surface*, 3> moreTargets{};
    Surface* depth = nullptr;
    float maxPointSize = 64.0f;
    // Programs and their registers; the rasteriser runs only draws without.
    const VertexShader* vertexShader = nullptr;
    const PixelShader* pixelShader = nullptr;
    const ConstantRegisters* vertexConstants = nullptr;
    const ConstantRegisters* pixelConstants = nullptr;
    // Every sampler slot's texture (SamplerSlot numbering), for draws with programs.
    std::array<const BaseTexture*, kSamplerSlots> samplerTextures{};
};

} // namespace gfx::raster
