/*
 * Assembles krLevelData for visibility tests: VisBoxLevel adds one unit-box pool and a single
 * world mesh drawing it, then one node with its own matrix for each box spec and one car node for
 * each traffic spec. Every box reuses that one mesh and differs only by its transform.
 */
#pragma once
// Hand-made levels for the visibility precomputation: boxes drawn from one
// unit-box mesh, each a plain world object scaled and placed by its
// transform, and an optional traffic net.
#include "engine/core/base/krClassId.h"
#include "game/world/level/krLevelData.h"

#include <array>
#include <vector>

// The centre becomes the translation and half the per-axis scale of the unit box, which spans -1
// to 1 on each axis.
struct VisBoxSpec
{
    krVertex centre;
    krVertex half;
};

struct VisCarNodeSpec
{
    krVertex position;
    std::vector<int32_t> links;
};

inline krLevelVertexPool VisUnitBoxPool()
{
    // Two triangles for each cube face over the eight corners, 36 indices in all.
    static const std::array<std::array<int32_t, 3>, 12> kTriangles = {{{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                                                     {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
                                                                     {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}}};
    krLevelVertexPool pool;
    krLevelMaterial material;
    material.shader = krString(u"Shaders\\Utils\\krLine.KRS");
    pool.materials.push_back(material);
    pool.elements = {{0, 0, 2, 0, 0, 0}}; // FLOAT3 position
    // Three 4-byte floats per vertex.
    pool.stride = 12;
    for (int32_t i = 0; i < 8; ++i)
    {
        // Corner i is +1 on x for 1, 2, 5 and 6, on y for 2, 3, 6 and 7, and on z for 4 to 7, so
        // corner 0 is (-1,-1,-1) and corner 6 is (1,1,1).
        const float corner[3] = {(i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f,
                                 (i == 2 || i == 3 || i == 6 || i == 7) ? 1.0f : -1.0f, i >= 4 ? 1.0f : -1.0f};
        const auto* bytes = reinterpret_cast<const uint8_t*>(corner);
        pool.vertices.insert(pool.vertices.end(), bytes, bytes + sizeof corner);
    }
    pool.vertexCount = 8;
    for (const std::array<int32_t, 3>& triangle : kTriangles)
        for (int32_t corner : triangle)
            pool.indices.push_back(uint16_t(corner));
    pool.indexCount = int32_t(pool.indices.size());
    return pool;
}

inline krLevelData VisBoxLevel(const std::vector<VisBoxSpec>& boxes, const std::vector<VisCarNodeSpec>& traffic = {})
{
    krLevelData level;
    level.worldBox = krBox{{}, {5000.0f, 5000.0f, 5000.0f}};
    level.pools.push_back(VisUnitBoxPool());
    krLevelWorldMesh mesh;
    mesh.box = krBox{{}, {1.0f, 1.0f, 1.0f}};
    mesh.variants.resize(1);
    mesh.variants[0].levels.resize(1);
    krLevelMeshNode placed;
    placed.box = mesh.box;
    placed.transform = krMatrix34::Identity;
    // The last value, 36, equals the pool's index count, so this one entry covers the whole box.
    placed.entries[0].push_back({0, 0, 0, 0, 0, 36});
    mesh.variants[0].levels[0].nodes.push_back(placed);
    level.meshes.push_back(mesh);
    for (const VisBoxSpec& box : boxes)
    {
        // A unit corner (1,1,1) of a box with centre (10,0,0) and half (2,3,4) lands at (12,3,4).
        krMatrix34 transform = krMatrix34::Identity;
        transform.m[0][0] = box.half.x;
        transform.m[1][1] = box.half.y;
        transform.m[2][2] = box.half.z;
        transform.m[0][3] = box.centre.x;
        transform.m[1][3] = box.centre.y;
        transform.m[2][3] = box.centre.z;
        krLevelNode node;
        node.classId = ComputeClassId("krWorldObject");
        node.transform = transform;
        // Read before the push, so it is the index of the matrix added just below.
        node.matrixIndex = int32_t(level.matrices.size());
        level.matrices.push_back(transform);
        level.nodes.push_back(node);
    }
    for (size_t i = 0; i < traffic.size(); ++i)
    {
        krLevelCarNode node;
        // Nodes are numbered by their place in the list, so link values index that same list.
        node.number = int32_t(i);
        node.position = traffic[i].position;
        node.track = 1;
        node.enabled = 1;
        node.links = traffic[i].links;
        level.trafficNet.push_back(node);
    }
    return level;
}
