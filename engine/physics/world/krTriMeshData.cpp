/*
 * Owns a mesh's vertex and triangle arrays and the library data over them. The constructor makes
 * the library handle and Build checks the arrays before handing them over. Clear destroys the
 * handle and frees the arrays, so a later Build does nothing.
 */
#include "engine/physics/world/krTriMeshData.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/library/krPhysicsLibrary.h"

krTriMeshData::krTriMeshData()
{
    EnsurePhysicsLibrary();
    handle_ = dGeomTriMeshDataCreate();
}

krTriMeshData::~krTriMeshData()
{
    Clear();
}

bool krTriMeshData::HasValidIndices() const
{
    const int64_t vertexCount = int64_t(vertices_.size());
    for (const krMeshTriangle& triangle : triangles_)
        for (int32_t index : triangle.index)
            if (index < 0 || index >= vertexCount) return false;
    return true;
}

void krTriMeshData::Build()
{
    // This is reset first, so a build that fails or is refused leaves the mesh unbuilt.
    built_ = false;
    if (!handle_) return;
    if (vertices_.empty() || triangles_.empty())
    {
        krConsoleHub::PrintfLevel1(
            "^1Physics: a triangle mesh without vertices or triangles gives no contacts^7");
        return;
    }
    // The counts must fit the library's int parameters, and the triangle limit keeps 3 * count
    // within int.
    if (vertices_.size() > size_t(INT32_MAX) || triangles_.size() > size_t(INT32_MAX / 3) ||
        !HasValidIndices())
    {
        krConsoleHub::PrintfLevel1("^1Physics: a triangle mesh names vertices it does not have; not built^7");
        return;
    }
    dGeomTriMeshDataBuildSingle(handle_, vertices_.data(), int(sizeof(krVertex)), int(vertices_.size()),
                                triangles_.data(), int(3 * triangles_.size()), int(sizeof(krMeshTriangle)));
    built_ = true;
}

void krTriMeshData::Clear()
{
    if (handle_) dGeomTriMeshDataDestroy(handle_);
    handle_ = nullptr;
    built_ = false;
    // Swapping with empty vectors frees the capacity as well as the contents.
    std::vector<krMeshTriangle>().swap(triangles_);
    std::vector<krVertex>().swap(vertices_);
}
