/*
 * Feeds a world object's mesh into the world render's current vis grid instead of drawing it on
 * its own. OnVisTest culls by the world box, picks a detail level and pass list, and calls
 * SubmitInstances. SubmitInstances checks the variant and level and hands each node to
 * SubmitNodeInstances, which appends the object's transform pointer to the grid cell of each draw
 * entry.
 */
#include "game/camera/krCamera.h"
#include "game/world/objects/krReflectionPass.h"
#include "game/world/objects/krWorldMesh.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/vis/krVisGrid.h"

void krWorldObject::OnVisTest(krVisTest& test)
{
    if (hidden || !mesh || mesh->variants.empty() || !test.camera) return;
    const krCamera& camera = *test.camera;
    if (!camera.IsBoxVisible(GetWorldBox()))
    {
        test.visible = 0;
        return;
    }
    // Shadow passes use draw list 1 of each node and all other passes use list 0.
    const int32_t passList = test.passKey >= kFirstShadowPass ? 1 : 0;
    const size_t levels = mesh->variants[0].size();
    // The default is the last level of variant 0. An empty variant gives -1, which SubmitInstances
    // rejects.
    int32_t level = int32_t(levels) - 1;
    const float distanceSquared = DistanceSquared(boundsCentre, camera.position);
    // With 3 levels the default is 2. It becomes 0 only when the camera's distanceLod is 1 and the
    // object lies within lodDistSquared.
    if (levels > 1 && camera.distanceLod == 1 && distanceSquared <= lodDistSquared) level = 0;
    // A reflection-drawing object beyond kReflectionCutSquared submits nothing, yet it is still
    // reported visible.
    if (!DrawsReflection(worldRender) || distanceSquared < kReflectionCutSquared)
        SubmitInstances(0, level, passList);
    // Visible, but drawn by the world render rather than on its own.
    test.visible = 1;
    test.render = 0;
}

void krWorldObject::SubmitInstances(int32_t variant, int32_t level, int32_t passList)
{
    krVisGrid* set = worldRender ? worldRender->currentGrid : nullptr;
    if (!set || !mesh || !transform || passList < 0 || passList > 1) return;
    if (variant < 0 || size_t(variant) >= mesh->variants.size()) return;
    const krWorldMeshVariant& levels = mesh->variants[size_t(variant)];
    if (level < 0 || size_t(level) >= levels.size()) return;
    for (const krWorldMeshNode& node : levels[size_t(level)])
        SubmitNodeInstances(node, passList, transform);
}

void krWorldObject::SubmitNodeInstances(const krWorldMeshNode& node, int32_t passList,
                                        const krMatrix34* placement) const
{
    krVisGrid* set = worldRender ? worldRender->currentGrid : nullptr;
    if (!set || !placement || passList < 0 || passList > 1) return;
    for (const krWorldDrawEntry& entry : node.drawLists[passList])
    {
        // The unsigned casts turn negative indices into huge values, so one comparison rejects
        // both out-of-range cases.
        if (uint32_t(entry.poolIndex) >= set->columns.GetCount()) continue;
        krArray<krVisGridRow>& materials = set->columns[uint32_t(entry.poolIndex)].rows;
        if (uint32_t(entry.materialIndex) >= materials.GetCount()) continue;
        krVisGridRow& batches = materials[uint32_t(entry.materialIndex)];
        if (uint32_t(entry.itemIndex) >= batches.GetCount()) continue;
        // Only the pointer is stored, so the matrix must stay in place until FillInstanceBuffer
        // copies it.
        batches[uint32_t(entry.itemIndex)].transforms.push_back(placement);
        // This total sizes the instance-buffer lock in FillInstanceBuffer.
        ++set->instanceCount;
    }
}
