#pragma once
// The level's drawable records as the level reader fills them into the world
// render: vertex pools with their materials, and meshes made of variants, each
// of detail levels, each of nodes whose draw entries name a range of a pool
// drawn with one of its materials. A mesh shares its collision triangles with
// the geometries built on them; a pool owns its buffers, formats and shaders.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krTriMeshData.h"
#include "engine/video/krVertexElement.h"

#include <cstdint>
#include <memory>
#include <vector>

class krIndexBuffer;
class krShader;
class krVertexBuffer;
class krVertexFormat;

// One triangle range of a pool drawn with one of its materials.
struct krWorldDrawEntry
{
    // Its place in its material's drawItems: with the material it names a batch.
    int32_t itemIndex = 0;
    int32_t poolIndex = 0;
    int32_t materialIndex = 0;
    // Stream offset of the geometry in the pool's vertex buffer.
    int32_t baseVertex = 0;
    int32_t startIndex = 0;
    int32_t indexCount = 0;
};

struct krWorldMeshNode
{
    // Relative to the object.
    krMatrix34 localTransform = krMatrix34::Identity;
    krVertex boxCentre;
    krVertex boxHalfSize;
    krString name;
    krPropertyTable parameters;
    // List 0 for normal passes, list 1 for shadow passes.
    std::vector<krWorldDrawEntry> drawLists[2];
};

using krWorldDetailLevel = std::vector<krWorldMeshNode>;
using krWorldMeshVariant = std::vector<krWorldDetailLevel>;

struct krWorldMesh
{
    krWorldMesh() = default;
    krWorldMesh(const krWorldMesh&) = delete;
    krWorldMesh& operator=(const krWorldMesh&) = delete;
    krWorldMesh(krWorldMesh&& other) noexcept;
    krWorldMesh& operator=(krWorldMesh&& other) noexcept;
    // The mesh's reference; the geometries hold theirs, so the data outlives
    // whichever of them goes last.
    ~krWorldMesh();

    krVertex boundsCentre;
    krVertex boundsHalfSize;
    krTriMeshData* triangles = new krTriMeshData;
    // Variant 0 is the intact look, the last the destroyed one; detail level 0
    // is the finest.
    std::vector<krWorldMeshVariant> variants;
};

struct krWorldMaterial
{
    // Defined where the shader type is complete.
    krWorldMaterial();
    krWorldMaterial(krWorldMaterial&& other) noexcept;
    krWorldMaterial& operator=(krWorldMaterial&& other) noexcept;
    ~krWorldMaterial();

    std::unique_ptr<krShader> shader;
    // Loaded with "INSTANCED" set to "1": the one the world render draws with.
    std::unique_ptr<krShader> instancedShader;
    // Every draw entry of the level on this pool and material, in load order.
    std::vector<krWorldDrawEntry*> drawItems;
};

struct krWorldVertexPool
{
    // Defined where the format and buffer types are complete.
    krWorldVertexPool();
    krWorldVertexPool(krWorldVertexPool&& other) noexcept;
    krWorldVertexPool& operator=(krWorldVertexPool&& other) noexcept;
    ~krWorldVertexPool();

    std::unique_ptr<krVertexFormat> vertexFormat;
    // The pool's elements followed by the three rows of the instance
    // transform on stream 1.
    std::unique_ptr<krVertexFormat> instancedVertexFormat;
    std::unique_ptr<krVertexBuffer> vertexBuffer;
    std::unique_ptr<krIndexBuffer> indexBuffer;
    // The layout of the vertex buffer, as the level gives it.
    std::vector<krVertexElement> elements;
    // Last, so the shaders go before the buffers they draw.
    std::vector<krWorldMaterial> materials;
};
