#pragma once
// One cycle of a billboard layer's instance generation: the cells around the
// camera's cell that pass the amount, circle and frustum tests each get their
// instances from a generator seeded by the cell itself, so a cell always
// gives the same instances whatever the camera. Pure; the worker thread runs it.
#include "game/fx/environment/krFoliageTypes.h"

#include <cstdint>
#include <span>

// What the main thread hands the worker for one cycle, in foliage coordinates
// (origin at the box's minimum corner).
struct krFoliageCameraSlot
{
    krVertex normals[6];
    float distances[6] = {}; // widened by the cell box
    int32_t column = 0;
    int32_t row = 0;
    int32_t range = 0; // in cells
};

struct krFoliageGenerator
{
    const uint32_t* map = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t heightMask = 0;
    float halfCellWidth = 0.0f;
    float heightStep = 0.0f;
    float halfCellDepth = 0.0f;
    uint32_t layerMask = 0;
    int32_t shift = 0;
    std::span<const int32_t> amounts; // by level
    uint32_t seed = 0;
    std::span<const int16_t> weightedObjects;
};

// The range in cells for a range in world units: zero for anything not a
// positive number, at most the map's longer side.
int32_t FoliageRangeInCells(float range, float halfCellWidth, float halfCellDepth, int32_t width,
                            int32_t height);

// Writes at most out.size() instances; returns how many.
int32_t GenerateFoliageInstances(const krFoliageGenerator& layer, const krFoliageCameraSlot& slot,
                                 std::span<krFoliageInstance> out);
