#pragma once
// GLSL for fixed-function draws, written from the states a draw saw: the
// transform (or pre-transformed screen positions) and the texture stages with
// their arguments, the specular add and the alpha test, which core GL lacks and
// the program does by discarding. Draws that need what is not written here
// (lighting, fog, vertex blending, texture transforms and generated
// coordinates, bump mapping, point sprites, clip planes) are declined and stay
// with the CPU rasteriser.
#include "platform/gfx/Rasterizer.h"

#include <string>

namespace gfxgl
{

// Attribute locations the fixed-function vertex program reads.
constexpr int32_t kPositionLocation = 0;
constexpr int32_t kDiffuseLocation = 1;
constexpr int32_t kSpecularLocation = 2;
constexpr int32_t kFirstTexCoordLocation = 3;

struct FixedFunctionProgram
{
    std::string vertex;
    std::string pixel;
    bool pretransformed = false;
    // Stages that sample, one bit a stage.
    uint32_t sampledStages = 0;
};

// False when the draw needs what the generated programs do not do.
bool WriteFixedFunction(const gfx::raster::DrawCall& call, bool clipControl, FixedFunctionProgram& out);

// The location a fixed-function program reads an element from (-1: not read).
int32_t FixedFunctionLocation(const gfx::VertexElement& element);

bool IsPretransformed(const std::vector<gfx::VertexElement>& elements);

// a x b for row vectors, as the device multiplies its transforms.
gfx::Matrix4 Multiply(const gfx::Matrix4& a, const gfx::Matrix4& b);

} // namespace gfxgl
