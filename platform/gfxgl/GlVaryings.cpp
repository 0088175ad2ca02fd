/*
 * Rewrites translated GLSL so that float, vec2 and vec3 values between the stages travel as vec4.
 * WidenVaryings finds their declarations line by line with ReadNarrowDeclaration, renames the
 * program's own uses with RenameWord to a global of the old width, declares the vec4 in its place,
 * and adds one copy per value inside main: Widened at its end for a vertex program, Narrowed at
 * its start for a pixel one.
 */
#include "platform/gfxgl/GlVaryings.h"

#include <cctype>
#include <vector>

namespace gfxgl
{
namespace
{

struct Narrow
{
    std::string type; // float, vec2 or vec3
    std::string semantic;
};

// "out vec2 ruvexVarying_TEXCOORD0;" as its type and semantic, for a float type narrower than vec4.
bool ReadNarrowDeclaration(const std::string& line, const char* direction, Narrow& out)
{
    const std::string head = std::string(direction) + " ";
    if (line.compare(0, head.size(), head) != 0) return false;
    const size_t space = line.find(' ', head.size());
    if (space == std::string::npos) return false;
    const std::string type = line.substr(head.size(), space - head.size());
    if (type != "float" && type != "vec2" && type != "vec3") return false;
    const std::string prefix = kVaryingPrefix;
    if (line.compare(space + 1, prefix.size(), prefix) != 0 || line.back() != ';') return false;
    out.type = type;
    // The semantic runs from after the prefix up to the closing ';': in "out vec2
    // ruvexVarying_TEXCOORD0;" the space lies at 8, so this takes "TEXCOORD0".
    out.semantic = line.substr(space + 1 + prefix.size(), line.size() - space - 2 - prefix.size());
    for (char c : out.semantic)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Every whole-word `from` in the text becomes `to`.
void RenameWord(std::string& text, const std::string& from, const std::string& to)
{
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    {
        const size_t end = at + from.size();
        // A match with a word character on either side is part of a longer name, so
        // ruvexVarying_TEXCOORD1 is left alone inside ruvexVarying_TEXCOORD10; after a replacement
        // the search resumes past the new text.
        if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end])))
        {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::string Widened(const Narrow& n, const std::string& value)
{
    if (n.type == "float") return "vec4(" + value + ", 0.0, 0.0, 1.0)";
    if (n.type == "vec2") return "vec4(" + value + ", 0.0, 1.0)";
    return "vec4(" + value + ", 1.0)";
}

std::string Narrowed(const Narrow& n, const std::string& value)
{
    return value + (n.type == "float" ? ".x" : n.type == "vec2" ? ".xy" : ".xyz");
}

} // namespace

bool WidenVaryings(std::string& glsl, bool vertex)
{
    const std::string direction = vertex ? "out" : "in";
    std::vector<Narrow> narrow;
    for (size_t at = 0; at < glsl.size();)
    {
        size_t end = glsl.find('\n', at);
        if (end == std::string::npos) end = glsl.size();
        Narrow n;
        if (ReadNarrowDeclaration(glsl.substr(at, end - at), direction.c_str(), n)) narrow.push_back(n);
        at = end + 1;
    }
    if (narrow.empty()) return true;
    // The work is done on a copy, so on a false return the caller's GLSL is left as it was.
    std::string text = glsl, copies;
    for (const Narrow& n : narrow)
    {
        // The program keeps its own width in a variable of its own; the stages meet in a vec4.
        const std::string stage = "ruvexStage_" + n.semantic, varying = kVaryingPrefix + n.semantic;
        RenameWord(text, varying, stage);
        const std::string declaration = direction + " " + n.type + " " + stage + ";\n";
        const size_t at = text.find(declaration);
        if (at == std::string::npos) return false;
        text.replace(at, declaration.size(),
                     n.type + " " + stage + ";\n" + direction + " vec4 " + varying + ";\n");
        // A vec2 is written as vec4(ruvexStage_TEXCOORD0, 0.0, 1.0) by the vertex program and read
        // back as ruvexVarying_TEXCOORD0.xy by the pixel program.
        copies += vertex ? "    " + varying + " = " + Widened(n, stage) + ";\n"
                         : "    " + stage + " = " + Narrowed(n, varying) + ";\n";
    }
    const size_t main = text.find("void main()");
    const size_t open = main == std::string::npos ? main : text.find("{\n", main);
    // Vertex copies go before the text's last '}', after main's body has written the values; pixel
    // copies go right after main's opening brace, before anything reads them.
    const size_t close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    if (vertex)
        text.insert(close, copies);
    else
        text.insert(open + 2, copies);
    glsl = std::move(text);
    return true;
}

} // namespace gfxgl
