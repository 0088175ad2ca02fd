/*
 * Draws a mesh in one pass for a set of instance matrices. Draw and DrawOne stamp the engine frame
 * and go through DrawInFrame. DrawInFrame tests pass masks from GetStyleMask, rolls the matrix
 * history, sets the standard parameters per sub-mesh, and binds buffers and a block for each
 * batch. The skips read the masks that GetStyleMask caches on batches and sub-meshes.
 */
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

#include <algorithm>

uint32_t krBlockPassMask(const krShader* block, int32_t style)
{
    if (!block || !block->StyleTable) return 0;
    // Style 0 reads the block's default entry: with DefaultStyleId 2 it returns table[2]. An index
    // outside the table gives 0.
    const int32_t s = style != 0 ? style : block->DefaultStyleId;
    const std::vector<uint32_t>& table = *block->StyleTable;
    return s >= 0 && size_t(s) < table.size() ? table[size_t(s)] : 0;
}

uint32_t krMesh::GetStyleMask(int32_t style)
{
    if (style == cachedStyle_) return styleMask_;
    cachedStyle_ = style;
    styleMask_ = 0;
    for (krSubMesh& sub : subMeshes_)
    {
        sub.styleMask = 0;
        for (krMeshBatch& batch : sub.batches)
        {
            batch.styleMask = krBlockPassMask(batch.CurrentBlock(), style);
            sub.styleMask |= batch.styleMask;
        }
        styleMask_ |= sub.styleMask;
    }
    return styleMask_;
}

void krMesh::Draw(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style, krShader* override)
{
    DrawInFrame(instances, count, pass, style, override, krEngine::Global().GetFrameCounter());
}

void krMesh::DrawOne(const krMatrix34& world, int32_t pass, int32_t style)
{
    DrawOne(world, pass, style, nullptr);
}

void krMesh::DrawOne(const krMatrix34& world, int32_t pass, int32_t style, krShader* override)
{
    Draw(&world, 1, pass, style, override);
}

void krMesh::DrawInFrame(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style,
                         krShader* override, int32_t frame)
{
    if (!data_) return;
    // A negative pass must not shift by a negative amount.
    const uint32_t bit = 1u << (uint32_t(pass) & 31u);
    const uint32_t mask = GetStyleMask(style);
    // Leaves before the history roll when neither the mesh nor the override draws in this pass.
    if (!(mask & bit) && !(override && (krBlockPassMask(override, style) & bit))) return;
    count = std::max(count, 0);
    RollHistory(instances, count, frame);

    for (const krSubMesh& sub : subMeshes_)
    {
        // With an override, a sub-mesh is kept whatever its own mask; the batch test below
        // decides.
        if (sub.hidden || !sub.enabled || (!override && !(sub.styleMask & bit))) continue;
        if (!SetSubMeshParams(sub, instances, count)) continue;
        for (const krMeshBatch& batch : sub.batches)
        {
            krShader* own = batch.CurrentBlock();
            krShader* block = override && sub.useOverride ? override : own;
            // A null block has mask 0, so DrawBatch is reached only with a block.
            if (!(krBlockPassMask(block, style) & bit)) continue;
            DrawBatch(batch, block, own, pass, style);
        }
    }
}

// The first draw of a frame keeps the last frame's matrices as the previous
// ones; later draws in the frame leave them. More instances than before grow
// both lists, the new ones without a past.
void krMesh::RollHistory(const krMatrix34* instances, int32_t count, int32_t frame)
{
    // On the first draw both lists start as the given instances, so "PrevWorld" equals "World" on
    // that draw.
    if (current_.empty())
    {
        previous_.assign(instances, instances + count);
        current_.assign(instances, instances + count);
    }
    if (frameStamp_ != frame)
    {
        // previous_ and current_ always grow together, so the copies fit. With fewer instances
        // than before, the entries past count keep their old values.
        std::copy(current_.begin(), current_.end(), previous_.begin());
        std::copy(instances, instances + std::min(count, int32_t(current_.size())), current_.begin());
        frameStamp_ = frame;
    }
    // Example: with 2 stored and 4 given, instances 2 and 3 are appended to both lists.
    for (int32_t i = int32_t(current_.size()); i < count; ++i)
    {
        current_.push_back(instances[i]);
        previous_.push_back(instances[i]);
    }
}

bool krMesh::SetSubMeshParams(const krSubMesh& sub, const krMatrix34* instances, int32_t count)
{
    const krMatrix34 local = sub.LocalMatrix();
    // Placement 1 applies local before the instance (instance * local) and -1 after it (local *
    // instance). nodeMode takes the instance alone and gives local to "Model".
    const bool placed = nodeMode || sub.placement == 1 || sub.placement == -1;
    // After RollHistory, previous_ holds at least count entries, so a valid instanceIndex also
    // indexes it.
    if (placed && (sub.instanceIndex < 0 || sub.instanceIndex >= count)) return false;
    if (placed)
    {
        const krMatrix34& instance = instances[sub.instanceIndex];
        const krMatrix34& previous = previous_[size_t(sub.instanceIndex)];
        if (nodeMode)
        {
            world_ = instance;
            prevWorld_ = previous;
        }
        else if (sub.placement == 1)
        {
            world_ = instance * local;
            prevWorld_ = previous * local;
        }
        else
        {
            world_ = local * instance;
            prevWorld_ = local * previous;
        }
    }
    else
    {
        // Any other placement ignores the instances: local alone is the world.
        world_ = local;
        prevWorld_ = local;
    }
    if (!usePreviousMatrices) prevWorld_ = world_;
    model_ = nodeMode ? local : krMatrix34::Identity;
    // The matrices are members, so what is handed over outlives this call.
    SetMatrix34(worldId_, world_.m[0]);
    SetMatrix34(prevWorldId_, prevWorld_.m[0]);
    SetMatrix34(modelId_, model_.m[0]);
    SetFloat(deformId_, sub.deform);
    return true;
}

void krMesh::DrawBatch(const krMeshBatch& batch, krShader* block, krShader* own, int32_t pass, int32_t style)
{
    krVideo* video = data_->video;
    if (!video) return;
    const krMeshBufferSet& set = data_->bufferSets[size_t(batch.bufferSet)];
    const int32_t streams = int32_t(set.vertexBuffers.size());
    for (int32_t k = 0; k < streams; ++k)
        video->SetInstanceStreams(k, set.vertexBuffers[size_t(k)].get());
    // A null after the last stream ends the list of streams.
    video->SetInstanceStreams(streams, nullptr);
    video->SetIndexBuffer(set.indexBuffer.get());
    video->SetVertexFormat(set.format.get());
    // An override falls back to the batch's own material for what it lacks.
    if (block == own)
        block->SetParent(this);
    else
        block->SetParent(own);
    video->SetShader(block, pass, style);
    video->DrawIndexedRange({batch.indexStart, batch.indexCount}, {batch.firstVertex, batch.vertexCount},
                            krTriangleList);
}
