#pragma once
// Compiles the text of a vertex or pixel program for a target: preprocessing
// with the caller's macros and includes, then the constant table.
#include "platform/gfxshader/ShaderCode.h"
#include "platform/gfxshader/ShaderInclude.h"

#include <span>
#include <string>
#include <string_view>

namespace gfx
{

struct ShaderMacro
{
    std::string name;
    std::string value; // empty: defined with no text
};

struct ShaderCompileResult
{
    ShaderCodePtr code;   // null on failure
    std::string messages; // error lines, "file(line): error: text"
};

// source ends at its first 0 byte; macros are defined in order (a later one
// replaces an earlier one of the same name); includes may be null when the
// program includes nothing; target is "vs_1_1" ... "ps_3_0", case ignored.
ShaderCompileResult CompileShader(std::string_view source, std::span<const ShaderMacro> macros,
                                  ShaderIncludeHandler* includes, std::string_view entryPoint,
                                  std::string_view target, std::string_view sourceName = "memory");

} // namespace gfx
