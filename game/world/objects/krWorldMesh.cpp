/*
 * Moves and destroys the level's mesh and vertex-pool records. A mesh's move constructor takes the
 * other's triangle data and leaves it null. Its move assignment swaps every member, so this mesh's
 * old data is released by the other's destructor. The destructor drops this mesh's reference and
 * deletes the triangle data when the count reaches zero.
 */
#include "game/world/objects/krWorldMesh.h"

#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"

#include <utility>

krWorldMesh::krWorldMesh(krWorldMesh&& other) noexcept
    : boundsCentre(other.boundsCentre), boundsHalfSize(other.boundsHalfSize),
      triangles(std::exchange(other.triangles, nullptr)), variants(std::move(other.variants))
{
}

krWorldMesh& krWorldMesh::operator=(krWorldMesh&& other) noexcept
{
    std::swap(boundsCentre, other.boundsCentre);
    std::swap(boundsHalfSize, other.boundsHalfSize);
    std::swap(triangles, other.triangles);
    std::swap(variants, other.variants);
    return *this;
}

krWorldMesh::~krWorldMesh()
{
    // A moved-from mesh holds null here and releases nothing.
    if (triangles && --triangles->referenceCount == 0) delete triangles;
}

krWorldMaterial::krWorldMaterial() = default;
krWorldMaterial::krWorldMaterial(krWorldMaterial&& other) noexcept = default;
krWorldMaterial& krWorldMaterial::operator=(krWorldMaterial&& other) noexcept = default;
krWorldMaterial::~krWorldMaterial() = default;

krWorldVertexPool::krWorldVertexPool() = default;
krWorldVertexPool::krWorldVertexPool(krWorldVertexPool&& other) noexcept = default;
krWorldVertexPool& krWorldVertexPool::operator=(krWorldVertexPool&& other) noexcept = default;
krWorldVertexPool::~krWorldVertexPool() = default;
