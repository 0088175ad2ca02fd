/*
 * Builds and drives the device buffers of a ring of fixed-size slots. Create makes the vertex
 * format, a dynamic vertex buffer of verticesPerSlot_ vertices for each slot, and an index buffer
 * filled once with the slot pattern, offset for each slot. LockSlot and UnlockSlot bracket the
 * writing of one slot's vertices, Bind sets the buffers, format and shader, and DrawSlots issues
 * one or two indexed draws for a run of slots. slots_ stays 0 until the indices are written, and
 * while it is 0 LockSlot refuses every slot.
 */
#include "game/fx/particles/krRingGeometry.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

krRingGeometry::krRingGeometry(int32_t verticesPerSlot, std::span<const uint32_t> slotIndices)
    : slotIndices_(slotIndices.begin(), slotIndices.end()), verticesPerSlot_(verticesPerSlot)
{
}

void krRingGeometry::Create(krVideo* video, const std::vector<krVertexElement>& layout, int32_t stride,
                            int32_t slots, const krString& name)
{
    // Reset first, so that every early return below leaves IsReady false and LockSlot refusing all
    // slots.
    slots_ = 0;
    if (!video || slots <= 0)
    {
        format_.reset();
        vertices_.reset();
        indices_.reset();
        return;
    }
    format_.reset(video->CreateVertexFormat(layout));
    const int32_t vertexCount = verticesPerSlot_ * slots;
    const int32_t indexCount = int32_t(slotIndices_.size()) * slots;
    vertices_.reset(video->CreateVertexBuffer(stride, vertexCount, true, true));
    if (vertices_) vertices_->Name = name;
    indices_.reset(video->CreateIndexBuffer(indexCount, vertexCount, false, true));
    // If only one buffer was made, it is kept, but slots_ stays 0.
    if (!vertices_ || !indices_) return;
    indices_->Name = name;
    // Without its indices the buffers draw nothing.
    if (!indices_->Lock({0, indexCount}, 0)) return;
    int32_t at = 0;
    for (int32_t slot = 0; slot < slots; ++slot)
        for (uint32_t index : slotIndices_)
            *indices_->Index(at++) = uint32_t(slot * verticesPerSlot_) + index;
    indices_->Unlock();
    slots_ = slots;
}

void* krRingGeometry::LockSlot(int32_t slot)
{
    if (!vertices_ || slot < 0 || slot >= slots_) return nullptr;
    void* bytes = vertices_->Lock({slot * verticesPerSlot_, verticesPerSlot_}, krLockNoOverwrite);
    // A failed lock is unlocked here, so a null result needs no UnlockSlot.
    if (!bytes) vertices_->Unlock();
    return bytes;
}

void krRingGeometry::UnlockSlot()
{
    if (vertices_) vertices_->Unlock();
}

void krRingGeometry::Bind(krVideo& video, krShader* shader, const krRenderContext& pass) const
{
    video.SetInstanceStreams(0, vertices_.get());
    video.SetIndexBuffer(indices_.get());
    video.SetVertexFormat(format_.get());
    video.SetShader(shader, pass.pass, pass.style);
}

void krRingGeometry::DrawSlots(krVideo& video, int32_t from, int32_t count) const
{
    const int32_t perSlot = int32_t(slotIndices_.size());
    const auto draw = [&](int32_t first, int32_t n)
    {
        // The check skips the empty second half when a stretch ends exactly at the ring's end.
        if (n > 0)
            video.DrawIndexedRange({first * perSlot, n * perSlot},
                                   {first * verticesPerSlot_, n * verticesPerSlot_}, krTriangleList);
    };
    // Example: with 8 slots, from 6 and count 4 draws slots 6 to 7, then slots 0 to 1. With from 4
    // and count 4 it takes this branch, and the second draw has n = 0.
    if (from + count < slots_)
        draw(from, count);
    else
    {
        draw(from, slots_ - from);
        draw(0, from + count - slots_);
    }
}

bool krShaderDrawsInPass(const krShader* shader, const krRenderContext& pass)
{
    // The shader's mask is looked up for the pass's style and tested against the pass's single
    // bit.
    return (krBlockPassMask(shader, pass.style) & pass.passBit) != 0;
}
