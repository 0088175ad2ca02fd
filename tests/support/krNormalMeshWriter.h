#pragma once
// Mesh files of triangles with a normal and a texture coordinate per vertex,
// written with the project's mesh writer as one sub-mesh drawn with a shader:
// faced boxes for lit scenes, spheres for reflections. Header-only.
#include "tools/mesh/MeshWriter.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace normalmesh
{

// Position, normal and texture coordinate: 32 bytes.
struct Vertex
{
    float p[3], n[3], uv[2];
};

struct Shape
{
    std::vector<Vertex> vertices;
    std::vector<int32_t> indices;
};

// Boxes (centre, half extents) with a normal per face, triangles clockwise seen
// from outside in the engine's left-handed frame (front faces under "CCW" culling).
inline void AddBoxes(Shape& shape, const std::vector<std::pair<krVertex, krVertex>>& boxes)
{
    for (const auto& [centre, half] : boxes)
        for (int32_t axis = 0; axis < 3; ++axis)
            for (const float side : {-1.0f, 1.0f})
            {
                const int32_t u = (axis + (side > 0 ? 1 : 2)) % 3, v = (axis + (side > 0 ? 2 : 1)) % 3;
                const auto base = int32_t(shape.vertices.size());
                const float c[3] = {centre.x, centre.y, centre.z}, h[3] = {half.x, half.y, half.z};
                for (int32_t corner = 0; corner < 4; ++corner)
                {
                    Vertex out{};
                    for (int32_t k = 0; k < 3; ++k)
                        out.p[k] = c[k];
                    out.p[axis] += side * h[axis];
                    out.p[u] += ((corner & 1) ? 1.0f : -1.0f) * h[u];
                    out.p[v] += ((corner & 2) ? 1.0f : -1.0f) * h[v];
                    out.n[axis] = side;
                    out.uv[0] = float(corner & 1), out.uv[1] = float(corner >> 1);
                    shape.vertices.push_back(out);
                }
                for (const int32_t i : {0, 3, 2, 0, 1, 3})
                    shape.indices.push_back(base + i);
            }
}

// A sphere of rings x segments quads around the centre.
inline void AddSphere(Shape& shape, const krVertex& centre, float radius, int32_t rings, int32_t segments)
{
    const auto base = int32_t(shape.vertices.size());
    for (int32_t r = 0; r <= rings; ++r)
        for (int32_t s = 0; s <= segments; ++s)
        {
            const float theta = std::numbers::pi_v<float> * float(r) / float(rings);
            const float phi = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
            const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta),
                                std::sin(theta) * std::sin(phi)};
            Vertex out{};
            out.p[0] = centre.x + radius * n[0], out.p[1] = centre.y + radius * n[1],
            out.p[2] = centre.z + radius * n[2];
            std::memcpy(out.n, n, sizeof n);
            out.uv[0] = float(s) / float(segments), out.uv[1] = float(r) / float(rings);
            shape.vertices.push_back(out);
        }
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s)
        {
            const int32_t a = base + r * (segments + 1) + s, b = a + segments + 1;
            for (const int32_t i : {a, a + 1, b + 1, a, b + 1, b})
                shape.indices.push_back(i);
        }
}

// The shape as a mesh file whose one material is the shader with these texture slots (name, file).
inline std::vector<uint8_t> Write(const Shape& shape, const std::string& shader,
                                  const std::vector<std::pair<std::string, std::string>>& textures = {})
{
    meshfile::MeshLayout layout = meshfile::BoxMesh({1, 1, 1}, shader);
    for (const auto& [name, file] : textures)
        layout.materials[0].slots.push_back({name, 1, file, {}});
    meshfile::BufferSet& set = layout.bufferSets[0];
    // Float3 position, float3 normal, float2 coordinate.
    set.elements = {{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {0, 24, 1, 0, 5, 0}};
    set.vertexCount = int32_t(shape.vertices.size());
    set.streams[0].stride = int32_t(sizeof(Vertex));
    set.streams[0].data.resize(shape.vertices.size() * sizeof(Vertex));
    std::memcpy(set.streams[0].data.data(), shape.vertices.data(), set.streams[0].data.size());
    set.indices = shape.indices;
    layout.geometries[0].halfExtents = {1000, 1000, 1000};
    layout.geometries[0].groups[0] = {0, 0, 0, set.vertexCount, 0, int32_t(shape.indices.size())};
    return meshfile::WriteMesh(layout);
}

} // namespace normalmesh
