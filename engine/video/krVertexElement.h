#pragma once
// One element of a vertex layout, eight bytes as the device takes it. A vertex
// format is described by a list of these, without an end marker.
#include <cstdint>

struct krVertexElement
{
    uint16_t stream = 0;
    uint16_t offset = 0; // bytes into the vertex
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
};

static_assert(sizeof(krVertexElement) == 8);
