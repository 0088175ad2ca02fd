/*
 * Builds a sphere mesh by splitting each of the icosahedron's twenty faces into four, again and
 * again, and pushing each new midpoint onto the unit sphere. BuildIcosphere passes each face to
 * SubdivideTriangle. At depth 0, SubdivideTriangle emits three indices, looking up each corner
 * with FindOrAppend. Equal vertices, including any already in the caller's list, are therefore
 * stored once.
 */
#include "engine/core/math/krMathIcosphere.h"

#include <bit>
#include <cstddef>

namespace
{

// The exact bits are pinned by the asserts below, so the vertex table and every vertex built from
// it come out the same on each build.
constexpr float A = 0.5257311f;
constexpr float B = 0.8506508f;
static_assert(std::bit_cast<uint32_t>(A) == 0x3F069650);
static_assert(std::bit_cast<uint32_t>(B) == 0x3F59C440);

constexpr krVertex kIcosahedron[12] = {{-A, 0, B}, {A, 0, B},  {-A, 0, -B}, {A, 0, -B},
                                       {0, B, A},  {0, B, -A}, {0, -B, A},  {0, -B, -A},
                                       {B, A, 0},  {-B, A, 0}, {B, -A, 0},  {-B, -A, 0}};

constexpr int kFaces[20][3] = {{0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},
                               {8, 10, 1}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
                               {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6},
                               {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};

// The search is linear over all vertices, so the cost grows with the square of the vertex count. A
// vertex is reused only when x, y and z compare exactly equal; w is not compared.
int32_t FindOrAppend(std::vector<krVertex>& vertices, const krVertex& p)
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i].x == p.x && vertices[i].y == p.y && vertices[i].z == p.z)
            return static_cast<int32_t>(i);
    vertices.push_back(p);
    return static_cast<int32_t>(vertices.size() - 1);
}

krVertex Midpoint(const krVertex& a, const krVertex& b)
{
    return ((a + b) * 0.5f).Normalized();
}

} // namespace

void BuildIcosphere(std::vector<krVertex>& vertices, std::vector<int32_t>& indices, int depth)
{
    for (const auto& face : kFaces)
        SubdivideTriangle(vertices, indices, kIcosahedron[face[2]], kIcosahedron[face[1]],
                          kIcosahedron[face[0]], depth);
}

void SubdivideTriangle(std::vector<krVertex>& vertices, std::vector<int32_t>& indices, const krVertex& p0,
                       const krVertex& p1, const krVertex& p2, int depth)
{
    // Depth 0 or below stops the split. For example, depth 1 yields four triangles per face, 80 in
    // all.
    if (depth < 1)
    {
        for (const krVertex* p : {&p0, &p1, &p2})
            indices.push_back(FindOrAppend(vertices, *p));
        return;
    }
    // The four children below follow the parent's corner order, so each keeps the parent's
    // winding.
    const krVertex m01 = Midpoint(p1, p0);
    const krVertex m12 = Midpoint(p1, p2);
    const krVertex m02 = Midpoint(p2, p0);
    // Corner, corner, centre, corner: the centre triangle m01, m12, m02 fills the space between
    // the three corner triangles.
    SubdivideTriangle(vertices, indices, p0, m01, m02, depth - 1);
    SubdivideTriangle(vertices, indices, m01, p1, m12, depth - 1);
    SubdivideTriangle(vertices, indices, m01, m12, m02, depth - 1);
    SubdivideTriangle(vertices, indices, m02, m12, p2, depth - 1);
}
