#pragma once
// Directives, conditional blocks, includes and macro expansion of one program.
#include "platform/gfxshader/ShaderDiagnostics.h"
#include "platform/gfxshader/ShaderInclude.h"
#include "platform/gfxshader/ShaderMacros.h"
#include "platform/gfxshader/ShaderToken.h"

#include <span>
#include <string_view>
#include <vector>

namespace gfx
{

class ShaderPreprocessor
{
public:
    ShaderPreprocessor(ShaderMacros& macros, ShaderIncludeHandler* includes, ShaderDiagnostics& diagnostics)
        : macros_(macros), includes_(includes), diagnostics_(diagnostics)
    {
    }

    // The program's tokens after preprocessing: every line ends in a Newline
    // token and a "#pragma" line is kept as one Pragma token. Stops at the first error.
    bool Run(std::string_view source, std::string_view sourceName, ShaderTokens& out);

private:
    struct Conditional
    {
        bool active = false; // this branch is being read
        bool taken = false;  // some branch of the block was (or must not be) read
        bool elseSeen = false;
        bool parentActive = false;
        SourceLocation where;
    };

    bool ProcessFile(std::string_view text, std::string_view name, const void* data, int depth);
    bool Flush(ShaderTokens& pending);
    bool Directive(std::span<const ShaderToken> line, SourceLocation where, const void* data, int depth);
    bool ConditionalDirective(const std::string& word, std::span<const ShaderToken> args,
                              SourceLocation where);
    bool Condition(std::span<const ShaderToken> args, SourceLocation where, bool& result);
    bool Include(std::span<const ShaderToken> args, SourceLocation where, const void* data, int depth);
    bool Active() const { return conditionals_.empty() || conditionals_.back().active; }

    ShaderMacros& macros_;
    ShaderIncludeHandler* includes_;
    ShaderDiagnostics& diagnostics_;
    std::vector<Conditional> conditionals_;
    size_t fileConditionalBase_ = 0; // blocks below this index belong to including files
    uint32_t includesOpened_ = 0;
    ShaderTokens* out_ = nullptr;
};

// The program text of preprocessed tokens.
std::string ShaderTokensToText(const ShaderTokens& tokens);

} // namespace gfx
