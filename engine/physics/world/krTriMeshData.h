#pragma once
// The vertex and triangle arrays of a triangle mesh with the library's prepared
// data over them, shared by reference count between the geometries built on it.
//
// The creator owns the first reference; each geometry on the data takes one and
// gives it back when it goes, and the release that reaches 0 deletes the data.
// A creator that keeps its reference deletes the data once no geometry uses it.
// The arrays stay unchanged from Build until the last geometry is gone: the
// library's data points into them.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <ode/ode.h>
#include <vector>

// Three vertex indices.
struct krMeshTriangle
{
    int32_t index[3];
};

static_assert(sizeof(krMeshTriangle) == 12);

class krTriMeshData
{
public:
    krTriMeshData();
    ~krTriMeshData();
    krTriMeshData(const krTriMeshData&) = delete;
    krTriMeshData& operator=(const krTriMeshData&) = delete;

    // For the creator to fill before Build; w of the vertices is not read.
    std::vector<krVertex>& GetVertices() { return vertices_; }
    std::vector<krMeshTriangle>& GetIndices() { return triangles_; }

    // Hands the arrays to the library. A mesh without vertices or triangles, or
    // with an index that names no vertex, is not built (it gives no contacts),
    // with a console line.
    void Build();
    bool IsBuilt() const { return built_; }
    // The destructor's work: the library's data, then the arrays.
    void Clear();

    dTriMeshDataID GetHandle() const { return handle_; }

    int32_t referenceCount = 1;

private:
    bool HasValidIndices() const;

    dTriMeshDataID handle_ = nullptr;
    std::vector<krVertex> vertices_;
    std::vector<krMeshTriangle> triangles_;
    bool built_ = false;
};
