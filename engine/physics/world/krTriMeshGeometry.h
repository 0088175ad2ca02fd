#pragma once
// A collision shape made of triangles over shared mesh data: the level's static
// geometry and a car's own collision mesh. Every candidate triangle a test finds
// is first offered to the receivers of both geometries (krTriangleContact); only
// triangles both accept are tested.
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krTriMeshData.h"

#include <vector>

class krTriMeshGeometry : public krGeometry
{
public:
    // No library geometry until SetData.
    krTriMeshGeometry() = default;
    // As SetData.
    explicit krTriMeshGeometry(krTriMeshData* data);
    // Gives the data back; the last reference deletes it, after the world has
    // destroyed the library geometry when that waits for a running pass.
    ~krTriMeshGeometry() override;

    // Takes a reference to the data (new data of its own when null) and makes the
    // library geometry. Once per geometry: a second call is refused with a
    // console line.
    void SetData(krTriMeshData* data);
    krTriMeshData* GetData() const { return meshData_; }
    // Empty without data.
    const std::vector<krVertex>& GetVertices() const;
    const std::vector<krMeshTriangle>& GetIndices() const;
    // The corners of a triangle in world space, in its index order. A triangle
    // the mesh does not have gives zeros with a console line.
    void GetTriangle(int triangle, krVertex& a, krVertex& b, krVertex& c) const;
    // Has built data, so tests against it can run.
    bool IsCollidable() const { return meshData_ && meshData_->IsBuilt(); }

    // The library's per-triangle callback: 1 when both sides accept the triangle.
    static int TriangleCallback(dGeomID mesh, dGeomID other, int triangle);

private:
    krTriMeshData* meshData_ = nullptr;
};
