#pragma once
// Integer constant expressions: "#if" lines and array sizes.
#include "platform/gfxshader/ShaderToken.h"

#include <cstdint>
#include <span>
#include <string>

namespace gfx
{

// C rules on 64-bit integers (wrapping, no undefined cases). Identifiers are not
// constants: "#if" replaces them by 0 before calling this.
bool EvaluateShaderExpression(std::span<const ShaderToken> tokens, int64_t& value, std::string& error);

} // namespace gfx
