#pragma once
// The fixed-function vertex stage: reads the vertices a draw names through its
// declaration, transforms positions to clip space (or keeps pre-transformed
// ones), and writes per vertex the attributes the draw's program interpolates:
// the diffuse and specular colours and, per textured stage, its coordinates after
// generation and the stage's texture transform. Lighting and fog are not done.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/RasterProgram.h"
#include "platform/gfx/VertexDeclaration.h"

#include <array>
#include <cstddef>
#include <vector>

namespace gfx::raster
{

// The bytes of one stream: vertex i starts at bytes + i * stride and has at
// least `minStride` bytes there when it lies below `vertexLimit`.
struct StreamSource
{
    const uint8_t* bytes = nullptr;
    uint32_t stride = 0;
    uint64_t vertexLimit = 0;
};

// One element of a declaration as four floats, with the platform's defaults for
// components the type lacks (0, 0, 0, 1).
void DecodeElement(uint8_t type, const uint8_t* bytes, float out[4]);

// The matrices the vertex stage makes from the device's World, View and
// Projection transforms, kept for the next draw with the same three.
struct VertexTransforms
{
    std::array<Matrix4, 3> from{}; // World, View, Projection as they were
    bool known = false;
    uint64_t version = 0; // the shading version of the states they were made from
    std::array<double, 16> world{};
    std::array<double, 16> worldView{};
    std::array<double, 16> clip{};
    std::array<double, 9> normal{}; // carries normals to camera space
};

// Per vertex: x, y, z, w in clip space (pre-transformed: screen x, y, z and 1/w),
// the program's attributes, the user clip plane distances, and the point size.
struct ClipVertices
{
    std::vector<float> data;
    int32_t stride = 4;
    int32_t attributeCount = 0;
    int32_t clipPlaneCount = 0;
    bool pretransformed = false;
    bool pointSizes = false; // the vertices carry their own size
    VertexTransforms transforms;

    float* At(size_t i) { return data.data() + i * size_t(stride); }
    const float* At(size_t i) const { return data.data() + i * size_t(stride); }
    int32_t ClipOffset() const { return 4 + attributeCount; }
    int32_t PointSizeOffset() const { return 4 + attributeCount + clipPlaneCount; }
};

// Transforms vertices first .. first + count - 1, or, with a list, the
// vertices it names (count of them); `program` says which attributes to write
// (its layout and its stages' coordinates).
void ProcessVertices(const PipelineState& state, const std::vector<VertexElement>& elements,
                     const std::array<StreamSource, kMaxStreams>& streams, uint32_t first, uint32_t count,
                     const Program& program, ClipVertices& out, const uint32_t* list = nullptr);

} // namespace gfx::raster
