#pragma once
// The macro table of one compilation and the expansion of token runs through it.
#include "platform/gfxshader/ShaderDiagnostics.h"
#include "platform/gfxshader/ShaderToken.h"

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace gfx
{

class ShaderMacros
{
public:
    struct Definition
    {
        uint32_t id = 0; // unique per definition, for the hide sets
        bool functionLike = false;
        std::vector<std::string> params;
        ShaderTokens body;
    };

    // The tokens of a "#define" line after the word "define".
    bool DefineFromDirective(std::span<const ShaderToken> line, SourceLocation where,
                             ShaderDiagnostics& diagnostics);
    // A macro handed in by the caller: name and replacement text.
    bool DefineFromText(std::string_view name, std::string_view value, ShaderDiagnostics& diagnostics);
    void Undefine(const std::string& name) { table_.erase(name); }
    bool IsDefined(const std::string& name) const { return table_.count(name) != 0; }

    // Replaces every macro invocation in input, rescanning the results; false
    // with an error when an invocation is malformed or expansion runs away.
    bool Expand(ShaderTokens input, ShaderTokens& out, ShaderDiagnostics& diagnostics);

private:
    friend class ShaderMacroExpansion;

    void Add(std::string name, Definition definition);

    std::unordered_map<std::string, Definition> table_;
    uint32_t nextId_ = 1;
    size_t tokensProduced_ = 0; // over the whole compilation, against runaway expansion
};

} // namespace gfx
