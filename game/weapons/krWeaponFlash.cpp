/*
 * Collects each non-null shader block from every level of every batch of a node. Also checks a
 * damage multiplier for being finite and not negative.
 */
#include "game/weapons/krWeaponFlash.h"

#include "engine/mesh/krSubMesh.h"
#include "engine/video/shaders/krShader.h"

#include <cmath>

std::vector<krShaderParams*> NodeMaterialBlocks(const krSubMesh* node)
{
    std::vector<krShaderParams*> blocks;
    if (!node) return blocks;
    for (const krMeshBatch& batch : node->batches)
        for (krShader* block : batch.levels)
            if (block) blocks.push_back(block);
    return blocks;
}

bool AcceptableDamageMultiplier(float multiplier)
{
    // NaN fails the isfinite test; -0.0f passes, since it compares equal to 0.0f.
    return std::isfinite(multiplier) && multiplier >= 0.0f;
}
