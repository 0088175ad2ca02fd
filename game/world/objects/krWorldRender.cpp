/*
 * Draws world objects by hardware instancing from a krVisGrid filled with transform pointers.
 * ClearBatches empties the grid before collection. FillInstanceBuffer takes a free instance
 * buffer, gives each batch a start offset and copies the transforms under one lock. DrawBatches
 * then issues one instanced draw per non-empty batch, and ReleaseInstanceBuffer returns the buffer
 * after the last nested fill. A set larger than the capacity is instead written piece by piece at
 * draw time.
 */
#include "game/world/objects/krWorldRender.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/camera/krCamera.h"
#include "game/world/vis/krVisGrid.h"

#include <algorithm>
#include <cstring>

namespace
{
// krVertexBuffer::SetFrequency's modes.
constexpr int32_t kPlainData = 0;
constexpr int32_t kIndexedData = 1;
constexpr int32_t kInstanceData = 2;

// The static_assert keeps the 12-float matrix layout and the 48-byte stride in step.
void CopyTransform(uint8_t* target, const krMatrix34& transform)
{
    static_assert(sizeof(krMatrix34) == krWorldRender::kInstanceStride);
    std::memcpy(target, &transform.m[0][0], krWorldRender::kInstanceStride);
}
} // namespace

std::vector<krVertexElement> krWorldRender::InstancedElements(std::vector<krVertexElement> elements)
{
    constexpr uint8_t kFloat4 = 3;
    constexpr uint8_t kTexCoord = 5;
    for (uint8_t row = 0; row < 3; ++row)
        elements.push_back(krVertexElement{1, uint16_t(16 * row), kFloat4, 0, kTexCoord, uint8_t(row + 1)});
    return elements;
}

krWorldRender::krWorldRender(krGameLayer* layer, krShaderParams* params, krVideo* video)
    : gameLayer(layer), video_(video), params_(params)
{
    if (params_)
    {
        timerParam_ = params_->AddParam(krString(u"Timer"), krShaderParamFloat, false, false);
        camDirParam_ = params_->AddParam(krString(u"CamDir"), krShaderParamVector, false, true);
    }
    if (!video_) return;
    if (!video_->Instancing)
    {
        krConsoleHub::Printf("The video device draws no instances: world objects are not drawn");
        return;
    }
    // Each filled set holds one buffer until released. Two buffers let two sets be filled at once;
    // a third finds the list empty and draws nothing.
    for (int32_t i = 0; i < 2; ++i)
    {
        std::unique_ptr<krBufferHandle> handle =
            video_->CreateVertexBufferHandle(kInstanceStride, kInstanceCapacity, true);
        if (!handle || !handle->VertexBuffer) continue;
        handle->VertexBuffer->Name = krString(u"Instancing");
        handle->VertexBuffer->SetFrequency(kInstanceData, 1);
        // The free list holds plain pointers, while ownedBuffers_ keeps ownership for the object's
        // lifetime.
        instanceBuffers_.push_back(handle.get());
        ownedBuffers_.push_back(std::move(handle));
    }
}

krWorldRender::~krWorldRender()
{
    meshes.clear();
    vertexPools.clear();
    textures.clear();
}

// Multiplier 1 adds 8, 2 adds 4, 3 adds 2 and 5 adds 1; values of 0 or below count as 1.
void krWorldRender::OnUpdate(const krUpdateData& update)
{
    // A multiplier below 1 would divide by zero; above 8 the counter stops.
    frameCounter_ += 8 / std::max(update.speedMultiplier, 1);
}

void krWorldRender::SetCameraParameters(const krCamera& camera)
{
    cameraPosition_ = camera.position;
    cameraDirection_ = CameraForward(camera.orientation);
    if (!params_) return;
    // A counter of 8 gives 0, and each further 480 adds 1.0, so 488 gives 1.0.
    params_->SetFloat(timerParam_, float(uint32_t(frameCounter_) - 8u) / 480.0f);
    params_->SetData(camDirParam_, &cameraDirection_, int32_t(sizeof(krVertex)));
}

// The shapes follow the pool, material and draw-item tables, so an entry's three indices address
// its cell directly.
void krWorldRender::BuildBatchSet(krVisGrid& set) const
{
    set.layer = gameLayer;
    set.columns.Resize(uint32_t(vertexPools.size()));
    for (size_t i = 0; i < vertexPools.size(); ++i)
    {
        const std::vector<krWorldMaterial>& materials = vertexPools[i].materials;
        krArray<krVisGridRow>& rows = set.columns[uint32_t(i)].rows;
        rows.Resize(uint32_t(materials.size()));
        for (size_t m = 0; m < materials.size(); ++m)
            rows[uint32_t(m)].Resize(uint32_t(materials[m].drawItems.size()));
    }
}

void krWorldRender::EnsureBatchSet()
{
    // The set is built only while it has no groups; a shaped set keeps its shape.
    if (currentGrid && currentGrid->columns.GetCount() == 0) BuildBatchSet(*currentGrid);
}

void krWorldRender::ClearBatches()
{
    krVisGrid* set = currentGrid;
    if (!set) return;
    set->instanceCount = 0;
    EnsureBatchSet();
    for (krVisGridColumn& group : set->columns)
        for (krVisGridRow& material : group.rows)
            for (krVisGridCell& batch : material)
            {
                batch.transforms.clear();
                // -1 marks a batch that has not yet been placed in an instance buffer.
                batch.startIndex = -1;
            }
}

void krWorldRender::FillInstanceBuffer(krVisGrid* set)
{
    if (!set) return;
    // A set that already holds a buffer is a nested begin, which is only counted.
    if (set->currentBuffer)
    {
        ++set->fillCount;
        return;
    }
    // No buffer is taken when none is free or nothing was submitted, so DrawBatches then draws
    // nothing.
    if (instanceBuffers_.empty() || set->instanceCount <= 0) return;
    krBufferHandle* handle = instanceBuffers_.back();
    const bool oversized = set->instanceCount > kInstanceCapacity;
    uint8_t* target = nullptr;
    if (!oversized)
    {
        int32_t flags = krLockNoOverwrite;
        // The write wraps when the block would reach the end. For example, Position 16000 plus 500
        // instances is at least 16384, so writing restarts at 0 with a discard.
        if (set->instanceCount + handle->Position >= kInstanceCapacity)
        {
            handle->Position = 0;
            flags = krLockDiscard;
        }
        target =
            static_cast<uint8_t*>(handle->VertexBuffer->Lock({handle->Position, set->instanceCount}, flags));
        // Nothing can be drawn from a buffer that would not lock.
        if (!target) return;
    }
    // The buffer is popped only after a successful lock, so a failed lock leaves it free.
    instanceBuffers_.pop_back();
    int32_t running = 0;
    for (krVisGridColumn& group : set->columns)
    {
        group.usedMaterials.clear();
        for (uint32_t m = 0; m < group.rows.GetCount(); ++m)
            for (krVisGridCell& batch : group.rows[m])
            {
                // Offsets run in column, material and item order, and even an empty batch gets the
                // running value.
                batch.startIndex = running;
                if (batch.transforms.empty()) continue;
                // Materials are visited in ascending order, so comparing with the last entry
                // records each one once.
                if (group.usedMaterials.empty() || group.usedMaterials.back() != int32_t(m))
                    group.usedMaterials.push_back(int32_t(m));
                for (const krMatrix34* transform : batch.transforms)
                {
                    // Never past the locked elements, whatever was appended.
                    if (target && running < set->instanceCount)
                        CopyTransform(target + size_t(running) * kInstanceStride, *transform);
                    ++running;
                }
            }
    }
    set->currentBuffer = handle;
    set->fillCount = 1;
    // An oversized set is written piece by piece as it is drawn.
    if (oversized) return;
    handle->VertexBuffer->Unlock();
    handle->BatchStart = handle->Position;
    handle->VertexBuffer->SetFirstVertex(handle->Position);
    handle->Position += std::min(running, set->instanceCount);
}

void krWorldRender::ReleaseInstanceBuffer(krVisGrid* set)
{
    if (!set || !set->currentBuffer) return;
    // Each nested begin decrements the count; only the last returns the buffer to the free list.
    if (--set->fillCount > 0) return;
    instanceBuffers_.push_back(set->currentBuffer);
    set->currentBuffer = nullptr;
    set->fillCount = 0;
}

void krWorldRender::DrawBatches(const krWorldDrawRequest& request, krVisGrid* set)
{
    // Without a filled buffer (no instancing, or no fill) there is nothing to
    // draw from.
    if (!set || set->instanceCount <= 0 || !set->currentBuffer || !video_) return;
    if (request.camera) cameraPosition_ = request.camera->position;
    const bool oversized = set->instanceCount > kInstanceCapacity;
    for (size_t i = 0; i < vertexPools.size() && i < set->columns.GetCount(); ++i)
        DrawPoolBatches(request, *set, i, oversized);
    video_->SetInstanceStreams(1, nullptr);
}

void krWorldRender::DrawPoolBatches(const krWorldDrawRequest& request, krVisGrid& set, size_t i,
                                    bool oversized)
{
    krWorldVertexPool& pool = vertexPools[i];
    if (!pool.vertexBuffer) return;
    krBufferHandle& buffer = *set.currentBuffer;
    // Stream 0 carries the pool's vertices and stream 1 the transforms, matching
    // InstancedElements.
    video_->SetVertexFormat(pool.instancedVertexFormat.get());
    video_->SetInstanceStreams(0, pool.vertexBuffer.get());
    video_->SetInstanceStreams(1, buffer.VertexBuffer.get());
    video_->SetIndexBuffer(pool.indexBuffer.get());
    const krVisGridColumn& group = set.columns[uint32_t(i)];
    int64_t triangles = 0;
    for (int32_t m : group.usedMaterials)
    {
        if (m < 0 || size_t(m) >= pool.materials.size() || uint32_t(m) >= group.rows.GetCount()) continue;
        krWorldMaterial& material = pool.materials[size_t(m)];
        krShader* shader = material.instancedShader.get();
        // A material is skipped when its shader, in the requested style, takes part in none of the
        // requested passes.
        if (!shader || (krBlockPassMask(shader, request.style) & request.passMask) == 0) continue;
        if (request.params) shader->SetParent(request.params);
        video_->SetShader(shader, request.pass, request.style != 0 ? request.style : shader->DefaultStyleId);
        const krVisGridRow& batches = group.rows[uint32_t(m)];
        for (uint32_t j = 0; j < batches.GetCount() && j < material.drawItems.size(); ++j)
        {
            const krVisGridCell& batch = batches[j];
            const krWorldDrawEntry& item = *material.drawItems[j];
            if (batch.transforms.empty()) continue;
            // In the normal case the fill wrote every transform, so one draw at the batch's offset
            // covers it.
            if (!oversized)
                DrawItem(item, pool, int32_t(batch.transforms.size()), buffer.BatchStart + batch.startIndex,
                         buffer);
            else
                for (size_t first = 0; first < batch.transforms.size();)
                {
                    // For an oversized set, each piece is written and then drawn from BatchStart,
                    // until the batch ends or a lock fails.
                    const int32_t written = WriteInstances(buffer, batch.transforms, first);
                    if (written == 0) break;
                    DrawItem(item, pool, written, buffer.BatchStart, buffer);
                    first += size_t(written);
                }
            // For example, 10 transforms of an item with 36 indices add 10 x 12 = 120 triangles.
            triangles += int64_t(batch.transforms.size()) * (item.indexCount / 3);
        }
    }
    // Restores the pool's vertex buffer to plain, non-instanced use.
    pool.vertexBuffer->SetFrequency(kPlainData, 1);
    pool.vertexBuffer->SetFirstVertex(0);
    video_->Stats.Primitives += int32_t(std::min<int64_t>(triangles, INT32_MAX));
}

int32_t krWorldRender::WriteInstances(krBufferHandle& buffer, const std::vector<const krMatrix34*>& batch,
                                      size_t first)
{
    // A piece holds at most the capacity: 20000 transforms from 0 give 16384, then 3616.
    const int32_t count = int32_t(std::min(batch.size() - first, size_t(kInstanceCapacity)));
    int32_t flags = krLockNoOverwrite;
    // A full-capacity piece always wraps to 0 with a discard.
    if (buffer.Position + count >= kInstanceCapacity)
    {
        buffer.Position = 0;
        flags = krLockDiscard;
    }
    auto* target = static_cast<uint8_t*>(buffer.VertexBuffer->Lock({buffer.Position, count}, flags));
    // A return of 0 makes the caller stop that batch.
    if (!target) return 0;
    for (int32_t k = 0; k < count; ++k)
        CopyTransform(target + size_t(k) * kInstanceStride, *batch[first + size_t(k)]);
    buffer.VertexBuffer->Unlock();
    buffer.BatchStart = buffer.Position;
    buffer.Position += count;
    return count;
}

void krWorldRender::DrawItem(const krWorldDrawEntry& item, krWorldVertexPool& pool, int32_t instances,
                             int32_t firstInstance, krBufferHandle& buffer)
{
    // The pool stream is repeated for each instance from the item's base vertex, while stream 1
    // starts at the batch's first transform.
    pool.vertexBuffer->SetFrequency(kIndexedData, instances);
    pool.vertexBuffer->SetFirstVertex(item.baseVertex);
    buffer.VertexBuffer->SetFirstVertex(firstInstance);
    video_->DrawIndexed(0, {item.startIndex, item.indexCount}, krTriangleList);
}
