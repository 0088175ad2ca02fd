/*
 * Turns shader-model names into stage and version numbers, and keeps each compiled program
 * together with the target it was checked against.
 */
#include "platform/gfx/Shaders.h"

#include "platform/gfxshader/ShaderTarget.h"

namespace gfx
{

bool ParseShaderTarget(const std::string& text, ShaderTarget& out)
{
    std::optional<ShaderTargetInfo> info = FindShaderTarget(text);
    if (!info) return false;
    out.stage = info->stage;
    out.major = uint32_t(info->name[3] - '0');
    // The extended 2.x models ("ps_2_a", "ps_2_b") sit between 2.0 and 3.0.
    const char minor = info->name[5];
    // Minor parts that are not digits ('a', 'b') become 1, so "ps_2_b" reads as version 2.1.
    out.minor = minor >= '0' && minor <= '9' ? uint32_t(minor - '0') : 1;
    return true;
}

Shader::Shader(std::shared_ptr<DeviceCore> core, ShaderCodePtr code, ShaderTarget target)
    : DeviceChild(std::move(core)), code_(std::move(code)), target_(target)
{
}

} // namespace gfx
