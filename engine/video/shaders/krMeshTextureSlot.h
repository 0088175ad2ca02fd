#pragma once
// One parameter of a mesh material as the mesh file stores it. Slots of type
// kTextureSlot name a texture file; the shader parameter block of each level of
// detail loads them (krShaderParams::LoadTextures).
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

struct krMeshTextureSlot
{
    static constexpr int32_t kTextureSlot = 1;

    krString Name;
    int32_t Type = 0;
    // A texture slot's file name as UTF-8; empty for other types.
    std::vector<uint8_t> Value;
};
