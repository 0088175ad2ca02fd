#pragma once
// The per-object parts of a mesh: a sub-mesh is one named, placed piece of the
// model, drawn as batches, each a range of one buffer set with the material
// blocks of its levels of detail. Game code writes the sub-mesh fields directly;
// they take effect at the next draw.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krMeshRecords.h"

#include <cstdint>
#include <vector>

class krShader;

struct krMeshBatch
{
    int32_t bufferSet = 0;
    // The mesh's blocks of the batch's material, one per level; not owned.
    std::vector<krShader*> levels;
    int32_t currentLevel = 0;
    int32_t indexStart = 0;
    int32_t indexCount = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    uint32_t styleMask = 0;

    // Null when the material has no block at the level.
    krShader* CurrentBlock() const
    {
        return size_t(currentLevel) < levels.size() ? levels[size_t(currentLevel)] : nullptr;
    }
};

struct krSubMesh : krSubMeshFields
{
    // The local transform: the rotation, then the position added.
    krMatrix34 LocalMatrix() const { return krMatrix34::FromRotation(rotation.ToMatrix(), position); }
    // Every batch draws with its block at the level, or its last one.
    void ForceLod(int32_t level);

    krVertex geometryCentre;
    krVertex geometryHalfExtents;
    std::vector<krMeshBatch> batches;
    uint32_t styleMask = 0;
    bool hidden = false;
    // 1: world = instance * local; -1: world = local * instance; else world = local.
    int32_t placement = 1;
    float deform = 1.0f;
    int32_t instanceIndex = 0;
    bool enabled = true;
    bool useOverride = false;
    // A word for the owner's own use, such as which rotor the piece is.
    int32_t tag = 0;
};
