#pragma once
// The records foliage layers share: the map as the layers see it, the object
// table the shaders read and the 8-byte instance the worker writes.
#include "engine/core/math/krVertex.h"

#include <cstdint>

// The most instances a layer generates in one cycle (9,437,184 bytes).
inline constexpr int32_t kFoliageInstanceCapacity = 1179648;
// Heights take the low 16 bits of a cell word; layers share the rest.
inline constexpr int32_t kFoliageHeightBits = 16;
inline constexpr int32_t kFoliageMaxSide = 8192;

struct krFoliageInstance
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    int16_t object = 0;
};
static_assert(sizeof(krFoliageInstance) == 8);

// Scales in world units; texture offset and scale as fractions of the texture.
struct krFoliageObject
{
    float scale[3] = {};
    float spare = 0.0f;
    float textureOffset[2] = {};
    float textureScale[2] = {};
};
static_assert(sizeof(krFoliageObject) == 32);

// Offset is the box's minimum corner (y its bottom), Size its extent.
struct krFoliageMapView
{
    const uint32_t* map = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t heightMask = 0;
    int32_t heightLevels = 0;
    krVertex offset;
    krVertex size;
};
