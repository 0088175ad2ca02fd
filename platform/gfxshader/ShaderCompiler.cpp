/*
 * Runs shader source through the compile stages in a fixed order: target, entry-point and macro
 * checks, preprocessing into tokens, reading declarations, checking register bindings, keeping
 * only the uniforms reachable from the entry point, allocating registers and parsing the program.
 * Every stage writes into one ShaderDiagnostics. The first stage that fails ends the compile with
 * null code and the collected text.
 */
#include "platform/gfxshader/ShaderCompiler.h"

#include "platform/gfxshader/ShaderDeclarations.h"
#include "platform/gfxshader/ShaderFrontEnd.h"
#include "platform/gfxshader/ShaderLexer.h"
#include "platform/gfxshader/ShaderPreprocessor.h"
#include "platform/gfxshader/ShaderRegisterAllocator.h"
#include "platform/gfxshader/ShaderTarget.h"
#include "platform/gfxshader/ShaderUsage.h"

namespace gfx
{
namespace
{

bool IsIdentifier(std::string_view name)
{
    ShaderToken token;
    // The name passes only if it lexes as a single identifier token.
    return LexSingleToken(name, token) && token.IsIdentifier();
}

ShaderCompileResult Failed(const ShaderDiagnostics& diagnostics)
{
    return {nullptr, diagnostics.Text()};
}

} // namespace

ShaderCompileResult CompileShader(std::string_view source, std::span<const ShaderMacro> macros,
                                  ShaderIncludeHandler* includes, std::string_view entryPoint,
                                  std::string_view target, std::string_view sourceName)
{
    ShaderDiagnostics diagnostics;
    const std::optional<ShaderTargetInfo> info = FindShaderTarget(target);
    if (!info) diagnostics.Error("invalid target '" + std::string(target) + "'");
    if (!IsIdentifier(entryPoint))
        diagnostics.Error("invalid entry point name '" + std::string(entryPoint) + "'");
    ShaderMacros table;
    for (const ShaderMacro& macro : macros)
        table.DefineFromText(macro.name, macro.value, diagnostics);
    // All three early checks run before this return, so a bad target, entry point and macro are
    // reported together; this return also guarantees that info is set below.
    if (diagnostics.HasErrors()) return Failed(diagnostics);

    ShaderTokens tokens;
    if (!ShaderPreprocessor(table, includes, diagnostics).Run(source, sourceName, tokens))
        return Failed(diagnostics);
    ShaderDeclarations declarations;
    if (!ReadShaderDeclarations(tokens, *info, diagnostics, declarations) ||
        !CheckRegisterBindings(declarations.uniforms, *info, diagnostics) ||
        !KeepReachableUniforms(declarations, entryPoint, diagnostics))
        return Failed(diagnostics);
    auto code = std::make_shared<ShaderCode>();
    // Registers are allocated straight into the new code object's constants, and on failure that
    // object is dropped.
    if (!AllocateShaderRegisters(declarations.uniforms, *info, diagnostics, code->constants) ||
        !ParseShaderProgram(tokens, declarations, info->stage, entryPoint, diagnostics))
        return Failed(diagnostics);
    code->stage = info->stage;
    code->target = info->name;
    code->entryPoint = std::string(entryPoint);
    code->source = ShaderTokensToText(tokens);
    return {std::move(code), {}};
}

} // namespace gfx
