#pragma once
// Places the constants in the target's register files: explicit registers
// first, then the others in declaration order into the lowest free range.
#include "platform/gfxshader/ShaderDeclarations.h"
#include "platform/gfxshader/ShaderDiagnostics.h"
#include "platform/gfxshader/ShaderTarget.h"

#include <vector>

namespace gfx
{

// Explicit registers that do not suit their constant's type (a sampler in a
// c register), checked for every constant, read or not.
bool CheckRegisterBindings(const std::vector<ShaderUniform>& uniforms, const ShaderTargetInfo& target,
                           ShaderDiagnostics& diagnostics);

bool AllocateShaderRegisters(const std::vector<ShaderUniform>& uniforms, const ShaderTargetInfo& target,
                             ShaderDiagnostics& diagnostics, std::vector<ShaderConstant>& out);

} // namespace gfx
