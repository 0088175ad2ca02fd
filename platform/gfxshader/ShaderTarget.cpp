/*
 * Looks up compile targets by name in a fixed table and reports how many registers of each set a
 * target offers.
 */
#include "platform/gfxshader/ShaderTarget.h"

#include "platform/gfxshader/ShaderTypes.h"

#include <array>

namespace gfx
{
namespace
{

struct TargetRow
{
    const char* name;
    uint32_t floatRegisters, intRegisters, boolRegisters, samplers;
};

// Register files of the Direct3D 9 shader models (vertex texture samplers from 3.0 on).
constexpr std::array<TargetRow, 12> kTargets = {{
    {"vs_1_1", 96, 0, 0, 0},
    {"vs_2_0", 256, 16, 16, 0},
    {"vs_2_a", 256, 16, 16, 0},
    {"vs_3_0", 256, 16, 16, 4},
    {"ps_1_1", 8, 0, 0, 4},
    {"ps_1_2", 8, 0, 0, 4},
    {"ps_1_3", 8, 0, 0, 4},
    {"ps_1_4", 8, 0, 0, 6},
    {"ps_2_0", 32, 0, 0, 16},
    {"ps_2_a", 32, 16, 16, 16},
    {"ps_2_b", 32, 16, 16, 16},
    {"ps_3_0", 224, 16, 16, 16},
}};

} // namespace

// Maps a register set to the matching count of this target.
uint32_t ShaderTargetInfo::RegisterLimit(RegisterSet set) const
{
    switch (set)
    {
    case RegisterSet::Bool:
        return boolRegisters;
    case RegisterSet::Int4:
        return intRegisters;
    case RegisterSet::Float4:
        return floatRegisters;
    case RegisterSet::Sampler:
        return samplers;
    }
    // Reached only for a value outside the four sets, which then has no registers.
    return 0;
}

std::optional<ShaderTargetInfo> FindShaderTarget(std::string_view target)
{
    // Lower-cased first, so "PS_3_0" finds the "ps_3_0" row, and the stored name is always lower
    // case.
    const std::string name = LowerAscii(target);
    for (const TargetRow& row : kTargets)
    {
        if (name != row.name) continue;
        ShaderTargetInfo info;
        // Every table name starts with 'v' or 'p', so the first letter decides the stage.
        info.stage = name[0] == 'v' ? ShaderStage::Vertex : ShaderStage::Pixel;
        info.name = name;
        info.floatRegisters = row.floatRegisters;
        info.intRegisters = row.intRegisters;
        info.boolRegisters = row.boolRegisters;
        info.samplers = row.samplers;
        return info;
    }
    return std::nullopt;
}

char RegisterLetter(RegisterSet set)
{
    switch (set)
    {
    case RegisterSet::Bool:
        return 'b';
    case RegisterSet::Int4:
        return 'i';
    case RegisterSet::Float4:
        return 'c';
    case RegisterSet::Sampler:
        return 's';
    }
    // Only for a value outside the four sets.
    return '?';
}

} // namespace gfx
