#pragma once
// The pre-transformed vertex the graphics tests draw with: screen position,
// 1/w, colour word and one coordinate pair, 28 bytes.
#include "platform/gfx/VertexDeclaration.h"

#include <cstdint>

namespace gfxtest
{

struct TlVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

inline const gfx::VertexElement kTlLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float4), 0, uint8_t(gfx::DeclUsage::PositionT), 0},
    {0, 16, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    {0, 20, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::TexCoord), 0},
    gfx::kDeclEnd,
};

} // namespace gfxtest
