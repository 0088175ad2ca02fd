#pragma once
// Compile targets ("vs_1_1" ... "ps_3_0") and the register files they offer.
#include "platform/gfxshader/ShaderCode.h"

#include <optional>
#include <string>
#include <string_view>

namespace gfx
{

struct ShaderTargetInfo
{
    ShaderStage stage = ShaderStage::Vertex;
    std::string name; // lower case, as "vs_2_0"
    uint32_t floatRegisters = 0;
    uint32_t intRegisters = 0;
    uint32_t boolRegisters = 0;
    uint32_t samplers = 0;

    uint32_t RegisterLimit(RegisterSet set) const;
    const char* StagePrefix() const { return stage == ShaderStage::Vertex ? "vs" : "ps"; }
};

// Case is ignored; an unknown target gives nothing.
std::optional<ShaderTargetInfo> FindShaderTarget(std::string_view target);

// "c", "i", "b" or "s": the letter registers of the set are written with.
char RegisterLetter(RegisterSet set);

} // namespace gfx
