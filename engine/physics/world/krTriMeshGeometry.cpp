/*
 * Binds a triangle-mesh geometry to mesh data shared by reference count and routes the library's
 * per-triangle callback to FilterTriangle. SetData takes the reference and makes the library
 * geometry. The destructor leaves the world, gives the reference back and, on the last release,
 * deletes the data at once or through the world.
 */
#include "engine/physics/world/krTriMeshGeometry.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krTriangleFilter.h"
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/physics/world/krPhysicsWorld.h"

krTriMeshGeometry::krTriMeshGeometry(krTriMeshData* data)
{
    SetData(data);
}

krTriMeshGeometry::~krTriMeshGeometry()
{
    const bool destroyedLater = LeaveWorld();
    if (!meshData_ || --meshData_->referenceCount != 0) return;
    if (destroyedLater)
        world->DeleteAfterFlush(meshData_);
    else
        delete meshData_;
}

void krTriMeshGeometry::SetData(krTriMeshData* data)
{
    if (GetGeometryHandle())
    {
        krConsoleHub::PrintfLevel1("^1Physics: a triangle-mesh geometry takes its data once^7");
        return;
    }
    if (data)
        ++data->referenceCount;
    else
        data = new krTriMeshData;
    meshData_ = data;
    Adopt(dCreateTriMesh(nullptr, data->GetHandle(), &TriangleCallback, nullptr, nullptr));
}

const std::vector<krVertex>& krTriMeshGeometry::GetVertices() const
{
    static const std::vector<krVertex> none;
    return meshData_ ? meshData_->GetVertices() : none;
}

const std::vector<krMeshTriangle>& krTriMeshGeometry::GetIndices() const
{
    static const std::vector<krMeshTriangle> none;
    return meshData_ ? meshData_->GetIndices() : none;
}

void krTriMeshGeometry::GetTriangle(int triangle, krVertex& a, krVertex& b, krVertex& c) const
{
    // IsCollidable is tested first, so meshData_ is known to be non-null before the index is
    // compared.
    if (!IsCollidable() || triangle < 0 || size_t(triangle) >= meshData_->GetIndices().size())
    {
        krConsoleHub::PrintfLevel1("^1Physics: the triangle mesh has no triangle %d^7", triangle);
        a = b = c = krVertex::Zero;
        return;
    }
    dVector3 corners[3];
    dGeomTriMeshGetTriangle(Shape(), triangle, &corners[0], &corners[1], &corners[2]);
    a = VertexFromLibrary(corners[0]);
    b = VertexFromLibrary(corners[1]);
    c = VertexFromLibrary(corners[2]);
}

int krTriMeshGeometry::TriangleCallback(dGeomID mesh, dGeomID other, int triangle)
{
    auto* meshGeometry = static_cast<krGeometry*>(dGeomGetData(mesh));
    auto* otherGeometry = static_cast<krGeometry*>(dGeomGetData(other));
    // A side with no wrapper in its user data cannot be asked, so the triangle is tested.
    if (!meshGeometry || !otherGeometry) return 1;
    return FilterTriangle(*meshGeometry, *otherGeometry, triangle) ? 1 : 0;
}
