#pragma once
// Building a vertex layout element by element: the declaration's type and
// usage codes, the bytes each type takes, and the offset that follows the
// elements so far, so that a layout written in order needs no hand-counted
// offsets.
#include "engine/video/krVertexElement.h"

#include <cstdint>
#include <vector>

enum krDeclType : uint8_t
{
    krDeclFloat1 = 0,
    krDeclFloat2 = 1,
    krDeclFloat3 = 2,
    krDeclFloat4 = 3,
    krDeclColor = 4,
};

enum krDeclUsage : uint8_t
{
    krDeclPosition = 0,
    krDeclTexCoord = 5,
    krDeclColour = 10,
};

// Bytes of a declaration type; codes above 16 take none.
constexpr int32_t krVertexTypeSize(uint8_t type)
{
    switch (type)
    {
    case 2:
        return 12;
    case 3:
        return 16;
    case 1:
    case 7:
    case 10:
    case 12:
    case 16:
        return 8;
    default:
        return type > 16 ? 0 : 4;
    }
}

// Where an element added after these on their stream starts.
inline uint16_t krNextVertexOffset(const std::vector<krVertexElement>& elements)
{
    if (elements.empty()) return 0;
    const krVertexElement& last = elements.back();
    return uint16_t(last.offset + krVertexTypeSize(last.type));
}

// Appends an element on stream 0 right behind the previous one.
inline void krAppendVertexElement(std::vector<krVertexElement>& elements, uint8_t type, uint8_t usage,
                                  uint8_t usageIndex)
{
    elements.push_back({0, krNextVertexOffset(elements), type, 0, usage, usageIndex});
}
