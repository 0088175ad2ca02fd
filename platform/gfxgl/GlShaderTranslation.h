#pragma once
// A compiled program of the device (HLSL of shader model 1 to 3) as GLSL 3.30:
// glslang's HLSL front end in its D3D9-compatible mode makes SPIR-V, and
// SPIRV-Cross writes GLSL from it. What the backend needs to feed the result
// comes with it: where each constant of the program lies in its uniform block,
// which sampler register each sampler reads, and which declaration element
// each vertex input takes. Inputs and outputs between the stages are placed by
// their semantics, so that any vertex program links with any pixel program.
#include "platform/gfxshader/ShaderCode.h"

#include <string>
#include <vector>

namespace gfxgl
{

// The uniform blocks of the two stages, and the texture units of their samplers.
inline constexpr const char* kVertexConstantBlock = "ruvexVertexConstants";
inline constexpr const char* kPixelConstantBlock = "ruvexPixelConstants";
inline constexpr uint32_t kVertexSamplerUnit = 16;
// The pixel program's first colour output.
inline constexpr const char* kPixelColor = "ruvexColor0";

struct TranslatedConstant
{
    uint32_t offset = 0; // bytes into the block
    uint32_t size = 0;   // bytes the member takes
    uint32_t firstRegister = 0;
    uint32_t registerCount = 0;
    gfx::RegisterSet set = gfx::RegisterSet::Float4; // Float4, Int4 or Bool
};

struct TranslatedSampler
{
    std::string name; // of the GLSL uniform
    uint32_t reg = 0;
};

struct TranslatedInput
{
    uint32_t location = 0;
    uint8_t usage = 0; // gfx::DeclUsage
    uint8_t usageIndex = 0;
};

struct TranslatedProgram
{
    bool ok = false;
    std::string error; // the first line of what failed
    std::string glsl;
    // Pixel programs: the GLSL with the alpha test. A program that may discard
    // loses the early depth test, so draws without the test use `glsl`.
    std::string alphaTestedGlsl;
    uint32_t blockSize = 0; // 0: no constants
    std::vector<TranslatedConstant> constants;
    std::vector<TranslatedSampler> samplers;
    std::vector<TranslatedInput> inputs; // vertex programs
};

// `clipControl` says whether depth may stay 0..1 in clip space.
TranslatedProgram TranslateProgram(const gfx::ShaderCode& code, bool clipControl);

} // namespace gfxgl
