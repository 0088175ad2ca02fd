#pragma once
// The vertices and indices of one draw in GL buffers, each element at the
// attribute location the caller's program reads it from. Device buffers have
// GL copies kept by content version (only the bytes changed since are sent
// again); user memory, and vertices gathered from far apart, are copied for
// the draw.
#include "platform/gfx/Buffers.h"
#include "platform/gfx/DrawCall.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace gfxgl
{

// Where an element is read (-1: not read by the program).
using AttributeLocator = std::function<int32_t(const gfx::VertexElement& element)>;

struct GlDrawRange
{
    uint32_t mode = 0;  // GL_TRIANGLES ...
    uint32_t first = 0; // the first vertex (not indexed)
    uint32_t count = 0; // vertices or indices
    bool indexed = false;
    uint32_t indexType = 0;
    uintptr_t indexOffset = 0; // bytes into the bound index buffer
    int32_t baseVertex = 0;
    uint32_t instances = 1;
};

class GlVertices
{
public:
    GlVertices();
    ~GlVertices();
    GlVertices(const GlVertices&) = delete;
    GlVertices& operator=(const GlVertices&) = delete;

    // False for what this backend does not draw (instancing, element types GL lacks).
    bool Bind(const gfx::raster::DrawCall& call, const AttributeLocator& locate, GlDrawRange& out);
    // The end point of each line of a bound line draw, as points: GL leaves
    // out the last pixel that the device draws (LastPixel).
    void BindLineEnds(const gfx::raster::DrawCall& call, const GlDrawRange& lines, GlDrawRange& out);
    // Attribute locations set to constants in place of a missing element.
    void SetDefault(int32_t location, float x, float y, float z, float w);
    void Forget(const gfx::Buffer& buffer);
    // Bytes sent to GL for device buffers, and for draws' own copies.
    uint64_t MirroredBytes() const { return mirroredBytes_; }
    uint64_t StagedBytes() const { return stagedBytes_; }

private:
    struct BufferMirror
    {
        uint32_t name = 0;
        uint32_t size = 0;
        uint64_t version = ~uint64_t(0);
    };
    // Binds the GL copy of a device buffer to `target`, brought up to its bytes.
    void BindMirror(const gfx::Buffer& buffer, uint32_t target);

    uint32_t vertexArray_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    std::vector<uint8_t> staging_;
    std::vector<uint8_t> enabled_;
    std::unordered_map<const gfx::Buffer*, BufferMirror> mirrors_;
    uint64_t mirroredBytes_ = 0;
    uint64_t stagedBytes_ = 0;
};

// Fills the buffer bound to `target` with bytes for one draw. The old storage
// is let go first, so that a driver still drawing from it (llvmpipe's scene)
// is not waited for.
void StreamBufferData(uint32_t target, size_t bytes, const void* data);

// Vertices or indices that `count` primitives of a type take.
uint32_t ElementCount(gfx::PrimitiveType type, uint32_t count);

} // namespace gfxgl
