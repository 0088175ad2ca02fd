/*
 * Compiles and links GLSL vertex and fragment texts into GL programs and caches each result under
 * the joined texts. Get looks a pair up or links it. Link compiles the vertex text first and the
 * fragment text only if that succeeded, storing the failing step's log with name 0. Clear and the
 * destructor delete every program that linked.
 */
#include "platform/gfxgl/GlPrograms.h"

#include <epoxy/gl.h>

#include <vector>

namespace gfxgl
{
namespace
{

std::string ShaderLog(uint32_t shader)
{
    int32_t length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The buffer has at least one byte, so data() is valid even for an empty log.
    std::vector<char> text(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, int32_t(text.size()), nullptr, text.data());
    return text.data();
}

uint32_t Compile(uint32_t kind, const std::string& source, std::string& log)
{
    const uint32_t shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int32_t ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        log = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GlProgram Link(const std::string& vertex, const std::string& pixel)
{
    GlProgram p;
    const uint32_t vs = Compile(GL_VERTEX_SHADER, vertex, p.log);
    // The fragment text is not compiled when the vertex text failed, so the log holds the first
    // failure.
    const uint32_t fs = vs ? Compile(GL_FRAGMENT_SHADER, pixel, p.log) : 0;
    if (!vs || !fs)
    {
        if (vs) glDeleteShader(vs);
        return p;
    }
    const uint32_t program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting here is allowed after linking: GL keeps attached shaders until the program itself
    // is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int32_t ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        // The link log is read into a fixed 4096-character buffer, so a longer log is cut.
        std::vector<char> text(4096);
        glGetProgramInfoLog(program, int32_t(text.size()), nullptr, text.data());
        p.log = text.data();
        glDeleteProgram(program);
        return p;
    }
    p.name = program;
    return p;
}

} // namespace

GlPrograms::~GlPrograms()
{
    Clear();
}

void GlPrograms::Clear()
{
    for (auto& [key, p] : programs_)
        if (p.name) glDeleteProgram(p.name);
    programs_.clear();
}

const GlProgram& GlPrograms::Get(const std::string& vertex, const std::string& pixel, bool* fresh)
{
    ++lookups_;
    std::string key = vertex;
    // The NUL between the texts keeps pairs such as "ab", "c" and "a", "bc" apart.
    key += '\0';
    key += pixel;
    auto it = programs_.find(key);
    // fresh is true only when this call links the pair.
    if (fresh) *fresh = it == programs_.end();
    if (it == programs_.end()) it = programs_.emplace(std::move(key), Link(vertex, pixel)).first;
    return it->second;
}

} // namespace gfxgl
