#pragma once
// The level's region records as the level reader fills them: a bounds box,
// the static collision triangles and a nested grid of placed objects. A
// region owns its placed objects, their names, property tables and instance
// lists, and shares its triangle data with the geometries built on it.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krBox.h"
#include "engine/physics/geometry/krTriMeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krMatrix34;

// One placed copy of a mesh part.
struct krWorldInstance
{
    int32_t position = 0; // in its part's instance list
    int32_t mesh = 0;
    int32_t subMesh = 0;
    int32_t vertexOffset = 0;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
};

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
    krWorldRegion() = default;
    krWorldRegion(const krWorldRegion&) = delete;
    krWorldRegion& operator=(const krWorldRegion&) = delete;
    // The region's reference; the nodes' geometries hold theirs, so the data
    // outlives whichever of them goes last.
    ~krWorldRegion()
    {
        if (--triangles->referenceCount == 0) delete triangles;
    }

    float bounds[8] = {};
    krTriMeshData* triangles = new krTriMeshData;
    // Outer entries, each a list of cells, each cell a list of placed objects.
    std::vector<std::vector<std::vector<std::unique_ptr<krWorldPlacedObject>>>> objects;
    // Every instance of the placed objects above.
    std::vector<std::unique_ptr<krWorldInstance>> instances;
};
