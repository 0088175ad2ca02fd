#pragma once
// Reads the top level of a preprocessed program: its constants (non-static
// globals), and for every function and static global the names it refers to.
#include "platform/gfxshader/ShaderDiagnostics.h"
#include "platform/gfxshader/ShaderTarget.h"
#include "platform/gfxshader/ShaderToken.h"
#include "platform/gfxshader/ShaderTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace gfx
{

struct ShaderUniform
{
    std::string name;
    ShaderType type;
    uint32_t elements = 1;
    char registerLetter = 0; // of an explicit register(xN) that applies to the target; 0 when none
    uint32_t registerIndex = 0;
    SourceLocation where;
};

// A function with a body or a static global, and what it refers to.
struct ShaderSymbol
{
    std::string name;
    bool isFunction = false;
    std::vector<std::string> references; // identifiers, members after '.' left out
    // Samplers passed to a texture intrinsic, with the sampler type the intrinsic implies.
    std::vector<std::pair<std::string, ParameterType>> samplerUses;
};

// Tokens first to last (newlines between them included) that only effect
// files know: a technique, a texture or string variable, a sampler_state
// initializer. The HLSL front end does not see them.
struct ShaderTokenRange
{
    const ShaderToken* first = nullptr;
    const ShaderToken* last = nullptr;
};

struct ShaderDeclarations
{
    std::vector<ShaderUniform> uniforms; // declaration order, textures and strings left out
    std::vector<ShaderSymbol> symbols;
    std::vector<ShaderTokenRange> effectOnly; // in program order
};

bool ReadShaderDeclarations(const ShaderTokens& tokens, const ShaderTargetInfo& target,
                            ShaderDiagnostics& diagnostics, ShaderDeclarations& out);

} // namespace gfx
