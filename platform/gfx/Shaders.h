#pragma once
// Vertex and pixel programs as the device holds them: the compiler's output
// (gfx::ShaderCode) checked against the stage and the device's shader model.
#include "platform/gfx/DeviceChild.h"
#include "platform/gfxshader/ShaderCode.h"

#include <string>

namespace gfx
{

struct ShaderTarget
{
    ShaderStage stage = ShaderStage::Vertex;
    uint32_t major = 0;
    uint32_t minor = 0;
};

// "vs_2_0", "ps_1_4", "ps_2_b", "vs_3_0" ... (any letter case); false for
// anything the compiler does not target.
bool ParseShaderTarget(const std::string& text, ShaderTarget& out);

class Shader : public DeviceChild
{
public:
    const ShaderCode& Code() const { return *code_; }
    const ShaderCodePtr& CodePtr() const { return code_; }
    ShaderTarget Target() const { return target_; }

protected:
    Shader(std::shared_ptr<DeviceCore> core, ShaderCodePtr code, ShaderTarget target);

private:
    ShaderCodePtr code_;
    ShaderTarget target_;
};

class VertexShader final : public Shader
{
public:
    VertexShader(std::shared_ptr<DeviceCore> core, ShaderCodePtr code, ShaderTarget target)
        : Shader(std::move(core), std::move(code), target)
    {
    }
};

class PixelShader final : public Shader
{
public:
    PixelShader(std::shared_ptr<DeviceCore> core, ShaderCodePtr code, ShaderTarget target)
        : Shader(std::move(core), std::move(code), target)
    {
    }
};

} // namespace gfx
