#pragma once
// Preprocessing tokens of a shader program, as the lexer makes them and the
// macro expander and the declaration reader consume them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx
{

enum class ShaderTokenKind : uint8_t
{
    Identifier,
    Number,
    String,
    Char,
    Punct,
    Newline,
    Pragma,      // a whole "#pragma" line, kept for the reader and the program text
    Placemarker, // an empty operand of "##", removed after pasting
};

struct SourceLocation
{
    uint32_t file = 0; // index into the diagnostics' file names
    uint32_t line = 1;
};

// Sorted ids of the macros a token came out of; shared by the tokens of one
// replacement, null for none.
using ShaderHideSet = std::shared_ptr<const std::vector<uint32_t>>;

struct ShaderToken
{
    ShaderTokenKind kind = ShaderTokenKind::Punct;
    std::string text;
    SourceLocation where;
    bool spaceBefore = false;
    ShaderHideSet hideSet;

    bool Is(const char* punct) const { return kind == ShaderTokenKind::Punct && text == punct; }
    bool IsIdentifier() const { return kind == ShaderTokenKind::Identifier; }
    bool IsIdentifier(const char* name) const { return kind == ShaderTokenKind::Identifier && text == name; }
};

using ShaderTokens = std::vector<ShaderToken>;

} // namespace gfx
