#pragma once
// The level's region records as the level reader fills them: a bounds box,
// the static collision triangles and a nested grid of placed objects. A
// region owns its placed objects, their names, property tables and instance
// lists; the triangle data goes with it.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krBox.h"
#include "engine/physics/geometry/krTriMeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krMatrix34;
struct krWorldInstance;

struct krWorldPlacedObject
{
    // Into the world render's shared matrix table.
    const krMatrix34* transform = nullptr;
    krBox box;
    krString name;
    krPropertyTable properties;
    std::vector<krWorldInstance*> instances[2];
};

struct krWorldRegion
{
    float bounds[8] = {};
    krTriMeshData triangles;
    // Outer entries, each a list of cells, each cell a list of placed objects.
    std::vector<std::vector<std::vector<std::unique_ptr<krWorldPlacedObject>>>> objects;
};
