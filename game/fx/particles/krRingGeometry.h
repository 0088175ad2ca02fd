#pragma once
// The device side of a ring renderer: its vertex layout, a dynamic vertex
// buffer holding a fixed number of vertices for every ring slot, written once
// when a record enters the slot, and a static index buffer repeating one
// slot's pattern. Draws cover stretches of slots, split in two where a
// stretch runs past the end of the ring. Without a video device it holds
// nothing and every operation does nothing.
#include "engine/core/base/krString.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideoBuffers.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krShader;
class krVideo;
struct krRenderContext;

class krRingGeometry
{
public:
    // Vertices and indices of one slot; its indices count from the slot's first vertex.
    krRingGeometry(int32_t verticesPerSlot, std::span<const uint32_t> slotIndices);

    // (Re)makes the layout and the buffers for `slots` slots on the device;
    // without one there are none.
    void Create(krVideo* video, const std::vector<krVertexElement>& layout, int32_t stride, int32_t slots,
                const krString& name);
    // The slot's vertices, locked so that no pending draw is disturbed; null
    // without a buffer. UnlockSlot after writing them.
    void* LockSlot(int32_t slot);
    void UnlockSlot();
    // Buffers, layout and the shader's technique for the pass.
    void Bind(krVideo& video, krShader* shader, const krRenderContext& pass) const;
    // Draws `count` slots from `from`, wrapping at the end of the ring.
    void DrawSlots(krVideo& video, int32_t from, int32_t count) const;

    // Whether the buffers were made and the indices written.
    bool IsReady() const { return slots_ > 0; }
    const krVertexBuffer* GetVertexBuffer() const { return vertices_.get(); }
    const krIndexBuffer* GetIndexBuffer() const { return indices_.get(); }
    const krVertexFormat* GetFormat() const { return format_.get(); }

private:
    std::vector<uint32_t> slotIndices_;
    int32_t verticesPerSlot_;
    int32_t slots_ = 0;
    std::unique_ptr<krVertexFormat> format_;
    std::unique_ptr<krVertexBuffer> vertices_;
    std::unique_ptr<krIndexBuffer> indices_;
};

// Whether the shader draws in the pass: its pass mask for the pass's style
// (its default style for style 0; none beyond its table) shares a bit with
// the pass's. No shader never draws.
bool krShaderDrawsInPass(const krShader* shader, const krRenderContext& pass);
