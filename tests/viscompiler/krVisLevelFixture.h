/*
 * Builds a krLevelData from the boxes and optional traffic nodes. The level gets one vertex pool
 * holding the unit-box mesh and one world mesh whose single node draws from it. Every box then
 * becomes its own krWorldObject node that reuses that mesh, scaled and moved by a matrix. The same
 * matrix is stored in the node and appended to level.matrices. Traffic nodes are copied in order,
 * each marked as on track and enabled.
 */
#pragma once
// Hand-made levels for the visibility precomputation: boxes drawn from one
// unit-box mesh, each a plain world object scaled and placed by its
// transform, and an optional traffic net.
#include "engine/core/base/krClassId.h"
#include "game/level/krLevelData.h"
#include "viscompiler/krVisUnitBox.h"

#include <vector>

// The half extents become the diagonal scale of the box's transform, and the centre becomes its
// translation.
struct VisBox
{
    krVertex centre;
    krVertex half;
};

// The links are copied unchanged into the level, and each node's number is its position in the
// traffic vector.
struct VisCarNode
{
    krVertex position;
    std::vector<int32_t> links;
};

inline krLevelVertexPool VisUnitBoxPool()
{
    const krVisMeshView box = krVisUnitBoxMesh();
    krLevelVertexPool pool;
    krLevelMaterial material;
    material.shader = krString(u"Shaders\\Utils\\krLine.KRS");
    pool.materials.push_back(material);
    pool.elements = {{0, 0, 2, 0, 0, 0}}; // FLOAT3 position
    pool.stride = 12;
    // Copies vertexCount times stride bytes straight from the unit-box mesh.
    pool.vertices.assign(box.positions, box.positions + size_t(box.vertexCount) * box.stride);
    pool.vertexCount = int32_t(box.vertexCount);
    // Reads the indices as 16-bit, so the unit-box mesh must not use 32-bit indices.
    const auto* indices = static_cast<const uint16_t*>(box.indices);
    pool.indices.assign(indices, indices + box.indexCount);
    pool.indexCount = int32_t(pool.indices.size());
    return pool;
}

inline krLevelData VisBoxLevel(const std::vector<VisBox>& boxes, const std::vector<VisCarNode>& traffic = {})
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
    placed.entries[0].push_back({0, 0, 0, 0, 0, 36});
    mesh.variants[0].levels[0].nodes.push_back(placed);
    level.meshes.push_back(mesh);
    for (const VisBox& box : boxes)
    {
        // For example, centre (10, 0, 5) with half (2, 3, 4) gives a diagonal of 2, 3, 4 and a
        // last column of 10, 0, 5.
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
        // Taken before the push, so it equals this transform's index in level.matrices.
        node.matrixIndex = int32_t(level.matrices.size());
        level.matrices.push_back(transform);
        level.nodes.push_back(node);
    }
    for (size_t i = 0; i < traffic.size(); ++i)
    {
        krLevelCarNode node;
        node.number = int32_t(i);
        node.position = traffic[i].position;
        node.track = 1;
        node.enabled = 1;
        node.links = traffic[i].links;
        level.trafficNet.push_back(node);
    }
    return level;
}
