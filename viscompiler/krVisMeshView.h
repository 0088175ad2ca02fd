#pragma once
// A borrowed view of a triangle mesh for the visibility rasteriser.
#include <cstdint>
#include <cstring>

// Object-space positions (three floats at each vertex, `stride` bytes apart)
// and a triangle list. Without indices the positions are taken in order.
struct krVisMeshView
{
    const uint8_t* positions = nullptr;
    uint32_t stride = 12;
    uint32_t vertexCount = 0;
    const void* indices = nullptr;
    bool indices32 = false;
    uint32_t indexCount = 0;

    // Packed positions (x, y, z per vertex) with 32-bit indices.
    static krVisMeshView Packed(const float* xyz, uint32_t vertices, const uint32_t* triangleList, uint32_t count)
    {
        krVisMeshView v;
        v.positions = reinterpret_cast<const uint8_t*>(xyz);
        v.vertexCount = vertices;
        v.indices = triangleList;
        v.indices32 = true;
        v.indexCount = count;
        return v;
    }

    // Calls f(a, b, c) with the vertex indices of each triangle; a triangle that
    // names a vertex past the end is left out, as is a trailing partial one.
    template <class F> void ForEachTriangle(F&& f) const
    {
        if (positions == nullptr) return;
        if (indices == nullptr)
        {
            for (uint64_t i = 0; i + 2 < vertexCount; i += 3)
                f(uint32_t(i), uint32_t(i + 1), uint32_t(i + 2));
            return;
        }
        for (uint64_t i = 0; i + 2 < indexCount; i += 3)
        {
            const uint32_t a = IndexAt(i), b = IndexAt(i + 1), c = IndexAt(i + 2);
            if (a < vertexCount && b < vertexCount && c < vertexCount) f(a, b, c);
        }
    }

    void PositionAt(uint32_t vertex, float out[3]) const
    {
        std::memcpy(out, positions + size_t(vertex) * stride, sizeof(float) * 3);
    }

private:
    uint32_t IndexAt(uint64_t i) const
    {
        return indices32 ? static_cast<const uint32_t*>(indices)[i] : static_cast<const uint16_t*>(indices)[i];
    }
};
