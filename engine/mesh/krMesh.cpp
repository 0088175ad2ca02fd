/*
 * Binds a mesh object to the shared data of a mesh file and builds its per-object state from it.
 * Load finds or reads the data through krMeshCache by path and suffix. BindStandardParams then
 * registers the standard parameters, takes a reference, clones each material's level blocks,
 * builds sub-meshes whose batches list those clones, and computes the bounds. The destructor
 * deletes the clones and drops the reference; the last mesh on a data takes it out of the cache
 * and deletes it.
 */
#include "engine/mesh/krMesh.h"

#include "engine/core/io/krResourceFactory.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

#include <algorithm>
#include <new>

namespace
{

// Starting values of the bounds. With no sub-meshes they stay, giving centre 0 and half extents
// -1e8 on each axis: (1e8 + -1e8) / 2 = 0, then -1e8 - 0.
constexpr float kEmptyBound = 1e8f;
// No style has it, so the first request computes.
constexpr int32_t kNoStyle = -3;

} // namespace

krMesh::krMesh() = default;

krMesh::krMesh(const krString& fileName, const krString& suffix, int32_t levels)
    : krMesh(krEngine::Global().GetVideo(), fileName, suffix, levels)
{
}

krMesh::krMesh(krVideo* video, const krString& fileName, const krString& suffix, int32_t levels)
{
    Load(video, fileName, suffix, levels);
}

krMesh::~krMesh()
{
    // The clones made in BindStandardParams belong to this mesh. A null slot is allowed, since
    // deleting null does nothing.
    for (std::vector<krShader*>& blocks : materialBlocks_)
        for (krShader* block : blocks)
            delete block;
    materialBlocks_.clear();
    // Removing the data from the cache before deleting it keeps a later Find from returning the
    // freed data. An empty mesh has no data and skips this.
    if (data_ && --data_->referenceCount == 0)
    {
        krMeshCache::Remove(data_);
        delete data_;
    }
}

std::unique_ptr<krMesh> krMesh::Clone() const
{
    std::unique_ptr<krMesh> clone(new (std::nothrow) krMesh());
    // Shares the data under another reference and rebuilds the sub-meshes, blocks and helpers from
    // it, so changes made to this mesh's own copies are not carried over.
    if (clone && data_)
    {
        clone->BindStandardParams(data_);
        clone->usePreviousMatrices = true;
    }
    return clone;
}

void krMesh::Load(krVideo* video, const krString& fileName, const krString& suffix, int32_t levels)
{
    krString path;
    krMeshData* data = nullptr;
    if (ModelFactory.FindFile(path, fileName, true))
    {
        // The same text as the data's name (path + suffix), so Find meets data made here. Suffix
        // variants of one file get separate data.
        const krString key(std::u16string(path.View()) + std::u16string(suffix.View()));
        data = krMeshCache::Find(key);
        if (!data)
        {
            // Cached whatever the reader made of it: a bad file is read once.
            data = new krMeshData(video, path, suffix, levels);
            krMeshCache::Add(data);
        }
    }
    else
    {
        // A file that is not found gets empty data outside the cache. It is released like any
        // other when its reference count reaches zero.
        data = new krMeshData(video);
    }
    BindStandardParams(data);
    cachedStyle_ = kNoStyle;
    usePreviousMatrices = true;
}

void krMesh::BindStandardParams(krMeshData* data)
{
    nodeMode = false;
    worldId_ = AddParam(krString(u"World"), krShaderParamMatrix, false, false);
    modelId_ = AddParam(krString(u"Model"), krShaderParamMatrix, false, false);
    deformId_ = AddParam(krString(u"Deform"), krShaderParamFloat, false, false);
    prevWorldId_ = AddParam(krString(u"PrevWorld"), krShaderParamMatrix, false, false);
    data_ = data;
    ++data->referenceCount;

    materialBlocks_.resize(data->materials.size());
    for (size_t i = 0; i < materialBlocks_.size(); ++i)
        for (krShader* block : data->materials[i].blocks)
        {
            // Each mesh gets its own clones, so re-parenting one mesh's blocks leaves other meshes
            // on the same data untouched. A null clone still takes its slot, keeping level indexes
            // aligned.
            krShader* clone = block ? block->Clone() : nullptr;
            if (clone) clone->SetParent(this);
            materialBlocks_[i].push_back(clone);
        }
    // A file with no materials gets one material of one level, so group material 0, which the
    // reader accepts for such files, still names an entry.
    if (materialBlocks_.empty())
        materialBlocks_.push_back(
            {data->video ? data->video->LoadShader(krString(u"krNull.KRS"), krPropertyTable()) : nullptr});

    // Order matters: batches copy the level lists of materialBlocks_, and ComputeBounds reads the
    // boxes the sub-meshes take from the descriptions.
    BindSubMeshes();
    ComputeBounds();
    helpers_ = data->helpers;
    // Fills each batch's and sub-mesh's mask for style 0, then forgets the cached style so that
    // the next request computes again.
    GetStyleMask(0);
    cachedStyle_ = kNoStyle;
}

void krMesh::BindSubMeshes()
{
    subMeshes_.resize(data_->subMeshDescs.size());
    for (size_t k = 0; k < subMeshes_.size(); ++k)
    {
        const krSubMeshDesc& desc = data_->subMeshDescs[k];
        krSubMesh& sub = subMeshes_[k];
        // The reader keeps only descriptions and groups whose indexes name entries.
        const krMeshGeometry& geometry = data_->geometries[size_t(desc.geometry)];
        sub.geometryCentre = geometry.boundsCentre;
        sub.geometryHalfExtents = geometry.boundsHalfExtents;
        sub.batches.resize(geometry.groups.size());
        for (size_t n = 0; n < sub.batches.size(); ++n)
        {
            const krMeshPrimitiveGroup& group = geometry.groups[n];
            krMeshBatch& batch = sub.batches[n];
            batch.bufferSet = group.bufferSet;
            batch.indexStart = group.indexStart;
            batch.indexCount = group.indexCount;
            batch.firstVertex = group.firstVertex;
            batch.vertexCount = group.vertexCount;
            batch.levels = materialBlocks_[size_t(group.material)];
        }
        // Assigns only the krSubMeshFields part, overwriting it with the description after the
        // geometry fields set above.
        static_cast<krSubMeshFields&>(sub) = desc;
    }
}

void krMesh::ComputeBounds()
{
    float low[3] = {kEmptyBound, kEmptyBound, kEmptyBound};
    float high[3] = {-kEmptyBound, -kEmptyBound, -kEmptyBound};
    for (const krSubMesh& sub : subMeshes_)
    {
        const float centre[3] = {sub.boxCentre.x, sub.boxCentre.y, sub.boxCentre.z};
        const float half[3] = {sub.boxHalfExtents.x, sub.boxHalfExtents.y, sub.boxHalfExtents.z};
        for (int i = 0; i < 3; ++i)
        {
            low[i] = std::min(low[i], centre[i] - half[i]);
            high[i] = std::max(high[i], centre[i] + half[i]);
        }
    }
    float centre[3];
    for (int i = 0; i < 3; ++i)
        centre[i] = (low[i] + high[i]) * 0.5f;
    boundsCentre_ = {centre[0], centre[1], centre[2], 0.0f};
    boundsHalfExtents_ = {high[0] - centre[0], high[1] - centre[1], high[2] - centre[2], 0.0f};
}

krSubMesh* krMesh::FindSubMesh(const krString& name)
{
    for (krSubMesh& sub : subMeshes_)
        if (sub.name.Equals(name)) return &sub;
    return nullptr;
}

std::vector<krSubMesh*> krMesh::FindSubMeshes(const krString& name)
{
    std::vector<krSubMesh*> found;
    for (krSubMesh& sub : subMeshes_)
        if (sub.name.Equals(name)) found.push_back(&sub);
    return found;
}

void krSubMesh::ForceLod(int32_t level)
{
    for (krMeshBatch& batch : batches)
        batch.currentLevel = std::max(std::min(level, int32_t(batch.levels.size()) - 1), 0);
}

void krMesh::SetParent(krShaderParams* block)
{
    if (block != GetParent())
        for (krSubMesh& sub : subMeshes_)
            for (krMeshBatch& batch : sub.batches)
                for (krShader* level : batch.levels)
                    if (level) level->ResetBindings();
    krShaderParams::SetParent(block);
}

int32_t krMesh::AddMatrixParam(const krString& name)
{
    return int32_t(AddParam(name, krShaderParamMatrix, true, false));
}

void krMesh::SetMatrixParam(int32_t handle, const krMatrix34& value)
{
    SetMatrix34(uint32_t(handle), value.m[0]);
}

krSubMesh* krMesh::GetSubMesh(int32_t index) const
{
    // No range check: index must lie in [0, GetSubMeshCount()). The pointer is mutable even though
    // the method is const.
    return const_cast<krSubMesh*>(&subMeshes_[size_t(index)]);
}

krSubMeshPlacement krMesh::DescribeSubMesh(const krSubMesh* subMesh) const
{
    krSubMeshPlacement placement;
    placement.hidden = subMesh->hidden;
    placement.properties = &subMesh->properties;
    placement.rotation = subMesh->rotation;
    placement.position = subMesh->position;
    placement.placement = subMesh->placement;
    placement.instanceIndex = subMesh->instanceIndex;
    return placement;
}

int32_t krMesh::GetLightCount() const
{
    return data_ ? int32_t(data_->lights.size()) : 0;
}

const krMeshLight& krMesh::GetLight(int32_t index, krString& name) const
{
    // Needs bound data and an index below GetLightCount(); GetMarker has the same rule for
    // markers.
    const krMeshLight& light = data_->lights[size_t(index)];
    name = light.name;
    return light;
}

int32_t krMesh::GetMarkerCount() const
{
    return data_ ? int32_t(data_->markers.size()) : 0;
}

const krMeshMarker& krMesh::GetMarker(int32_t index, krString& name) const
{
    const krMeshMarker& marker = data_->markers[size_t(index)];
    name = marker.name;
    return marker;
}

const krMeshHelper& krMesh::GetHelper(int32_t index, krString& baseName) const
{
    // Reads the mesh's own helper copies, which the owner may have moved, not the file's.
    const krMeshHelper& helper = helpers_[size_t(index)];
    baseName = helper.name;
    return helper;
}
