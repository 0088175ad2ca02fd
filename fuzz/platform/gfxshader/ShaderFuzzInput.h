#pragma once
// The input of ShaderFuzz, all text so that mutations stay readable: a first
// line "target entry [NAME[=value] ...]" (the caller's macros), the program up
// to a 0 byte, then include files, each "name\n" and its text, ended by a
// 0 byte (the last may run to the end).
#include "fuzz/support/FuzzText.h"
#include "platform/gfxshader/ShaderCompiler.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz
{

struct ShaderFuzzInput
{
    std::string target;
    std::string entry;
    std::vector<gfx::ShaderMacro> macros;
    std::string_view source;
    std::vector<std::pair<std::string, std::string_view>> files; // the first of a name counts
};

inline ShaderFuzzInput ParseShaderFuzzInput(std::string_view text)
{
    ShaderFuzzInput input;
    std::string_view header = TakeUntil(text, '\n');
    input.target = std::string(TakeUntil(header, ' '));
    input.entry = std::string(TakeUntil(header, ' '));
    while (!header.empty())
    {
        std::string_view macro = TakeUntil(header, ' ');
        const std::string_view name = TakeUntil(macro, '=');
        input.macros.push_back({std::string(name), std::string(macro)});
    }
    input.source = TakeUntil(text, '\0');
    while (!text.empty())
    {
        std::string_view file = TakeUntil(text, '\0');
        const std::string_view name = TakeUntil(file, '\n');
        input.files.emplace_back(std::string(name), file);
    }
    return input;
}

inline std::string MakeShaderFuzzInput(std::string_view header, std::string_view source,
                                       const std::vector<std::pair<std::string, std::string>>& files = {})
{
    std::string text = std::string(header) + '\n' + std::string(source);
    for (const auto& [name, body] : files)
        text += '\0' + name + '\n' + body;
    return text;
}

} // namespace fuzz
