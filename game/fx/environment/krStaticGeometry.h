#pragma once
// What the rain and the lens drops share: the fixed pseudo-random stream
// their layouts come from, and static buffers written once from CPU data.
#include <cstdint>
#include <memory>
#include <span>

class krIndexBuffer;
class krVertexBuffer;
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

// Null when the device has none to give.
std::unique_ptr<krVertexBuffer> krCreateStaticVertices(krVideo& video, int32_t stride,
                                                       std::span<const float> vertices);
std::unique_ptr<krIndexBuffer> krCreateStaticIndices(krVideo& video, int32_t vertexCount,
                                                     std::span<const uint16_t> indices);
