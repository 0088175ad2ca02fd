#pragma once
// A unit sphere mesh made by subdividing the faces of an icosahedron. Vertices
// already in the list are reused by exact x, y, z match, so the lists can be
// shared between several spheres; meant for small depths (1 is typical).
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

// Appends the sphere's vertices and three indices per triangle: 20 * 4^depth
// triangles. Each face's corners are used in reverse order.
void BuildIcosphere(std::vector<krVertex>& vertices, std::vector<int32_t>& indices, int depth);

// One triangle: split depth times at its edge midpoints pushed onto the unit sphere.
void SubdivideTriangle(std::vector<krVertex>& vertices, std::vector<int32_t>& indices, const krVertex& p0,
                       const krVertex& p1, const krVertex& p2, int depth);
