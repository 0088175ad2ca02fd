#include "platform/gfx/Shaders.h"

namespace gfx
{

bool ParseShaderTarget(const std::string& text, ShaderTarget& out)
{
    // Exactly "xs_M_m" with single digits.
    if (text.size() != 6 || text[1] != 's' || text[2] != '_' || text[4] != '_') return false;
    if (text[0] != 'v' && text[0] != 'p') return false;
    if (text[3] < '0' || text[3] > '9' || text[5] < '0' || text[5] > '9') return false;
    out.stage = text[0] == 'v' ? ShaderStage::Vertex : ShaderStage::Pixel;
    out.major = uint32_t(text[3] - '0');
    out.minor = uint32_t(text[5] - '0');
    return true;
}

Shader::Shader(std::shared_ptr<DeviceCore> core, ShaderCodePtr code, ShaderTarget target)
    : DeviceChild(std::move(core)), code_(std::move(code)), target_(target)
{
}

} // namespace gfx
