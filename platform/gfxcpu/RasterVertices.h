#pragma once
// The fixed-function vertex stage: reads the vertices a draw names through its
// declaration, transforms positions to clip space (or keeps pre-transformed
// ones), and writes per vertex the attributes the draw's program interpolates:
// the diffuse and specular colours and, per textured stage, its coordinates after
// generation and the stage's texture transform. Lighting and fog are not done.
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/DrawCall.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfxcpu/RasterProgram.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace gfx
{
class Buffer;
}

namespace gfx::raster
{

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

// Whether two declarations hold the same elements (compared as bytes: an
// element has no padding).
inline bool SameElements(const std::vector<VertexElement>& a, const std::vector<VertexElement>& b)
{
    static_assert(std::has_unique_object_representations_v<VertexElement>);
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(VertexElement)) == 0);
}

// Where one stage's coordinates come from and how they are transformed.
struct StageCoords
{
    int32_t out = -1;     // first attribute written
    int32_t count = 0;    // components written
    int32_t element = -1; // texture coordinate element, -1 for generated or missing
    uint32_t generation = 0;
    int32_t transformCount = 0;       // 0: no transform
    std::array<double, 16> transform; // read only with a count
};

// What the vertex stage reads and writes for one declaration, one program
// layout and one version of the states, kept for the draws that follow.
struct VertexPlan
{
    // What it was made from (version 0: nothing).
    uint64_t version = 0;
    std::vector<VertexElement> elements;
    AttributeLayout layout;
    int32_t stageCount = 0;
    std::array<std::array<int32_t, 2>, kTextureStages> stageCoords{}; // first and count
    // The elements read, -1 when missing.
    int32_t position = -1, normal = -1, diffuse = -1, specular = -1, pointSize = -1;
    bool pretransformed = false;
    bool pointSizes = false;
    bool localViewer = false;
    bool needCamera = false;
    int32_t clipPlaneCount = 0;
    std::array<StageCoords, kTextureStages> coords;
    std::array<gfx::Plane, kMaxClipPlanes> planes{};
    // Float elements copied and transformed alone may do, as far as their
    // streams allow.
    bool plain = false;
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
    VertexPlan plan;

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
