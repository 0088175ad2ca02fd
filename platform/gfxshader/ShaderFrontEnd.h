#pragma once
// The HLSL front end (glslang) over a program the declaration reader has read:
// syntax and type errors anywhere, function bodies included, become errors of
// the compilation at the lines they are on.
#include "platform/gfxshader/ShaderDeclarations.h"
#include "platform/gfxshader/ShaderDiagnostics.h"

#include <string_view>

namespace gfx
{

// False with the front end's errors when it refuses the program.
bool ParseShaderProgram(const ShaderTokens& tokens, const ShaderDeclarations& declarations, ShaderStage stage,
                        std::string_view entryPoint, ShaderDiagnostics& diagnostics);

} // namespace gfx
