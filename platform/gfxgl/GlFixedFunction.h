#pragma once
// GLSL for fixed-function draws, written from the states a draw saw: the
// transform (or pre-transformed screen positions) and the texture stages with
// their arguments, the specular add and the alpha test, which core GL lacks and
// the program does by discarding. Draws that need what is not written here
// (lighting, fog, vertex blending, texture transforms and generated
// coordinates, bump mapping, point sprites, clip planes) are declined and stay
// with the CPU rasteriser.
#include "platform/gfx/DrawCall.h"

#include <array>
#include <cstddef>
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

// Everything the programs WriteFixedFunction writes for a draw depend on: draws
// with equal keys take the same programs, written once.
struct FixedFunctionKey
{
    static constexpr size_t kStageWords = 12;
    std::array<uint32_t, 3 + gfx::kTextureStages * kStageWords> words{};
    bool operator==(const FixedFunctionKey&) const = default;
};

struct FixedFunctionKeyHash
{
    size_t operator()(const FixedFunctionKey& key) const;
};

// False where WriteFixedFunction would be (the draw needs the CPU).
bool FixedFunctionKeyOf(const gfx::raster::DrawCall& call, bool clipControl, FixedFunctionKey& key);

// The location a fixed-function program reads an element from (-1: not read).
int32_t FixedFunctionLocation(const gfx::VertexElement& element);

bool IsPretransformed(const std::vector<gfx::VertexElement>& elements);

// a x b for row vectors, as the device multiplies its transforms.
gfx::Matrix4 Multiply(const gfx::Matrix4& a, const gfx::Matrix4& b);

} // namespace gfxgl
