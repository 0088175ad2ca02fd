#pragma once
// What the rain and the lens drops share: the fixed pseudo-random stream
// their layouts come from, quads of two triangles, and static buffers written
// once from CPU data and drawn whole.
#include "engine/video/krVertexElement.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krIndexBuffer;
class krVertexBuffer;
class krVertexFormat;
class krVideo;

// state = state * 1664525 + 1013904223 (mod 2^32), from 0; each draw is the
// new state over 2^32, in [0, 1).
class krLayoutRandom
{
public:
    float Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return float(double(state_) / 4294967296.0);
    }

private:
    uint32_t state_ = 0;
};

// Vertex element types and usages the environment's buffers use.
inline constexpr uint8_t kGeometryFloat2 = 1;
inline constexpr uint8_t kGeometryFloat3 = 2;
inline constexpr uint8_t kGeometryPosition = 0;
inline constexpr uint8_t kGeometryTexCoord = 5;

// Quads of four vertices each, their two triangles taking the corners in the
// order given.
std::vector<uint16_t> krQuadIndices(int32_t quads, const std::array<uint16_t, 6>& corners);

// Released format first, then indices, then vertices.
struct krStaticGeometry
{
    // Nothing without buffers from the device.
    void Create(krVideo& video, int32_t stride, std::span<const float> vertexData,
                std::span<const uint16_t> indexData, const std::vector<krVertexElement>& elements);
    bool IsReady() const { return vertices && indices; }
    // Stream 0, no stream 1, the indices and the format.
    void Bind(krVideo& video) const;
    // Triangles over every index and vertex.
    void Draw(krVideo& video) const;

    std::unique_ptr<krVertexBuffer> vertices;
    std::unique_ptr<krIndexBuffer> indices;
    std::unique_ptr<krVertexFormat> format;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
};
