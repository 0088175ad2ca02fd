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
    if (triangles && --triangles->referenceCount == 0) delete triangles;
}

krWorldMaterial::krWorldMaterial(krWorldMaterial&& other) noexcept
{
    *this = std::move(other);
}

krWorldMaterial& krWorldMaterial::operator=(krWorldMaterial&& other) noexcept
{
    std::swap(shader, other.shader);
    std::swap(instancedShader, other.instancedShader);
    std::swap(drawItems, other.drawItems);
    return *this;
}

krWorldMaterial::~krWorldMaterial()
{
    delete shader;
    delete instancedShader;
}

krWorldVertexPool::krWorldVertexPool(krWorldVertexPool&& other) noexcept
{
    *this = std::move(other);
}

krWorldVertexPool& krWorldVertexPool::operator=(krWorldVertexPool&& other) noexcept
{
    std::swap(vertexFormat, other.vertexFormat);
    std::swap(instancedVertexFormat, other.instancedVertexFormat);
    std::swap(vertexBuffer, other.vertexBuffer);
    std::swap(indexBuffer, other.indexBuffer);
    std::swap(elements, other.elements);
    std::swap(materials, other.materials);
    return *this;
}

krWorldVertexPool::~krWorldVertexPool()
{
    // The shaders go before the buffers they draw.
    materials.clear();
    delete vertexFormat;
    delete instancedVertexFormat;
    delete vertexBuffer;
    delete indexBuffer;
}
