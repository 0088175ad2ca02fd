/*
 * Turns a shader's HLSL source into GLSL 3.30 for the GL backend. glslang compiles the HLSL to
 * SPIR-V, keeping semantics as decorations. SPIRV-Cross then reads it back while PlaceStageIo,
 * PlaceConstants and PlaceSamplers rename and relocate the inputs, outputs, constant block and
 * samplers, and record the tables the draw code uses to feed them. The generated text is patched
 * afterwards: varyings are widened, the vertex program gets the clip-space fixup and half-pixel
 * uniform, and the pixel program gets a second copy with an alpha test. Any failure leaves ok
 * false and a one-line error.
 */
#include "platform/gfxgl/GlShaderTranslation.h"

#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfxgl/GlVaryings.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace gfxgl
{
namespace
{

void StartGlslang()
{
    static std::once_flag started;
    // glslang needs InitializeProcess once per process before any TShader; call_once keeps it to
    // one call across threads.
    std::call_once(started, [] { glslang::InitializeProcess(); });
}

std::string FirstLine(std::string_view text)
{
    // Leading newlines and spaces are skipped, so "\n  ERROR: x\nmore" yields "ERROR: x".
    while (!text.empty() && (text.front() == '\n' || text.front() == ' '))
        text.remove_prefix(1);
    return std::string(text.substr(0, text.find('\n')));
}

bool ToSpirv(const gfx::ShaderCode& code, std::vector<uint32_t>& spirv, std::string& error)
{
    StartGlslang();
    const EShLanguage language = code.stage == gfx::ShaderStage::Vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(language);
    const char* text = code.source.c_str();
    shader.setStrings(&text, 1);
    shader.setEntryPoint(code.entryPoint.c_str());
    // The input is HLSL with OpenGL 4.5 client semantics, and the output is SPIR-V 1.0, which here
    // only feeds SPIRV-Cross.
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Semantics travel as decorations, so that stages can be matched by them.
    shader.setEnvTargetHlslFunctionality1();
    // Auto-mapping gives unassigned inputs and outputs locations and resources bindings;
    // PlaceStageIo later replaces the locations.
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    const auto messages =
        EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules | EShMsgSuppressWarnings);
    if (!shader.parse(GetDefaultResources(), 100, false, messages))
    {
        error = FirstLine(shader.getInfoLog());
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    // mapIO carries out the automatic mapping requested above.
    if (!program.link(messages) || !program.mapIO())
    {
        error = FirstLine(program.getInfoLog());
        return false;
    }
    glslang::GlslangToSpv(*program.getIntermediate(language), spirv);
    return !spirv.empty();
}

// "TEXCOORD3" as its name and number.
void SplitSemantic(std::string semantic, std::string& name, uint32_t& index)
{
    // Upper-casing makes "texcoord3" and "TEXCOORD3" alike.
    for (char& c : semantic)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    name = semantic.substr(0, digits);
    // Only one to three trailing digits count as an index: "TEXCOORD3" gives TEXCOORD and 3,
    // "COLOR" gives COLOR and 0, and "TEXCOORD1234" gives TEXCOORD and 0. The three-digit cap
    // keeps stoul well within range.
    index = digits < semantic.size() && semantic.size() - digits < 4
                ? uint32_t(std::stoul(semantic.substr(digits)))
                : 0;
}

// The location of a value passed from the vertex to the pixel program.
uint32_t VaryingLocation(const std::string& name, uint32_t index, uint32_t& next)
{
    // COLOR0 and COLOR1 take 0 and 1, and TEXCOORD0 to 15 take 2 to 17 (TEXCOORD5 gives 7). Any
    // other semantic takes the next counted number, which PlaceStageIo starts at 18 for each
    // stage.
    if (name == "COLOR" && index < 2) return index;
    if (name == "TEXCOORD" && index < 16) return 2 + index;
    return next++;
}

bool UsageOf(const std::string& name, uint8_t& usage)
{
    using gfx::DeclUsage;
    // SV_POSITION counts as POSITION; a name not listed returns false.
    static const std::pair<const char*, DeclUsage> kUsages[] = {{"POSITION", DeclUsage::Position},
                                                                {"SV_POSITION", DeclUsage::Position},
                                                                {"POSITIONT", DeclUsage::PositionT},
                                                                {"BLENDWEIGHT", DeclUsage::BlendWeight},
                                                                {"BLENDINDICES", DeclUsage::BlendIndices},
                                                                {"NORMAL", DeclUsage::Normal},
                                                                {"PSIZE", DeclUsage::PointSize},
                                                                {"TEXCOORD", DeclUsage::TexCoord},
                                                                {"TANGENT", DeclUsage::Tangent},
                                                                {"BINORMAL", DeclUsage::Binormal},
                                                                {"TESSFACTOR", DeclUsage::TessFactor},
                                                                {"COLOR", DeclUsage::Color},
                                                                {"FOG", DeclUsage::Fog},
                                                                {"DEPTH", DeclUsage::Depth},
                                                                {"SAMPLE", DeclUsage::Sample}};
    for (const auto& [text, u] : kUsages)
        if (name == text)
        {
            usage = uint8_t(u);
            return true;
        }
    return false;
}

// This location is given to the vertex program's POSITION0 output, which main then copies to
// gl_Position.
constexpr uint32_t kPositionVarying = 31;
constexpr const char* kVertexPosition = "ruvexPosition";

using ResourceList = std::pair<const spvc_reflected_resource*, size_t>;

ResourceList Resources(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    return {list, count};
}

const gfx::ShaderConstant* FindConstant(const gfx::ShaderCode& code, const std::string& name,
                                        gfx::RegisterSet set)
{
    for (const gfx::ShaderConstant& c : code.constants)
        if (c.name == name && c.registerSet == set) return &c;
    return nullptr;
}

void PlaceStageIo(spvc_compiler compiler, spvc_resources resources, const gfx::ShaderCode& code,
                  TranslatedProgram& out)
{
    const bool vertex = code.stage == gfx::ShaderStage::Vertex;
    // Counted varyings start after the 18 fixed COLOR and TEXCOORD locations.
    uint32_t nextVarying = 18;
    // Vertex inputs come from the declaration; everything else passes between the stages.
    for (spvc_resource_type type : {SPVC_RESOURCE_TYPE_STAGE_INPUT, SPVC_RESOURCE_TYPE_STAGE_OUTPUT})
    {
        const auto [list, count] = Resources(resources, type);
        // The count restarts for each resource type, so vertex inputs are numbered 0, 1, 2 in the
        // order the resources are listed.
        uint32_t nextInput = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const char* text =
                spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationHlslSemanticGOOGLE);
            std::string name;
            uint32_t index = 0;
            SplitSemantic(text ? text : "", name, index);
            uint32_t location;
            if (vertex && type == SPVC_RESOURCE_TYPE_STAGE_INPUT)
            {
                TranslatedInput input;
                input.location = location = nextInput++;
                // Inputs with an unknown usage or an index of 16 or more still get a location but
                // are not recorded, so no stream element is routed to them.
                if (UsageOf(name, input.usage) && index < 16)
                {
                    input.usageIndex = uint8_t(index);
                    out.inputs.push_back(input);
                }
            }
            else if (vertex && name == "POSITION" && index == 0)
            {
                // D3D9's position output is a varying to glslang; main hands it to GL.
                location = kPositionVarying;
                // The rename lets AddClipFixup find the position and copy it into gl_Position.
                spvc_compiler_set_name(compiler, list[i].id, kVertexPosition);
            }
            else if (!vertex && type == SPVC_RESOURCE_TYPE_STAGE_OUTPUT)
            {
                location = index; // COLORn: the render target
                // kPixelColor is the name AddAlphaTest looks for.
                if (name == "COLOR" && index == 0) spvc_compiler_set_name(compiler, list[i].id, kPixelColor);
            }
            else
            {
                // GLSL 3.30 matches the stages' values by name: the semantic's.
                location = VaryingLocation(name, index, nextVarying);
                // Both stages derive the same name from the same semantic, e.g. kVaryingPrefix +
                // "TEXCOORD3", so the stages' values match.
                const std::string varying = kVaryingPrefix + name + std::to_string(index);
                spvc_compiler_set_name(compiler, list[i].id, varying.c_str());
            }
            // Every stage input and output gets an explicit location here, replacing glslang's.
            spvc_compiler_set_decoration(compiler, list[i].id, SpvDecorationLocation, location);
        }
    }
}

void PlaceConstants(spvc_compiler compiler, spvc_resources resources, const gfx::ShaderCode& code,
                    TranslatedProgram& out)
{
    const bool vertex = code.stage == gfx::ShaderStage::Vertex;
    const auto [list, count] = Resources(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER);
    for (size_t i = 0; i < count; ++i)
    {
        // One block a stage, named apart: both stages' "$Global" would clash.
        spvc_compiler_set_name(compiler, list[i].base_type_id,
                               vertex ? kVertexConstantBlock : kPixelConstantBlock);
        // The instance names differ per stage as well.
        spvc_compiler_set_name(compiler, list[i].id, vertex ? "ruvexVertexRegisters" : "ruvexPixelRegisters");
        const spvc_type block = spvc_compiler_get_type_handle(compiler, list[i].base_type_id);
        // Each member on rows of its own, in their order: glslang places a
        // member with register(cN) at row N and the others from row 0, so
        // that they could overlap.
        uint32_t row = 0;
        for (unsigned m = 0; m < spvc_type_get_num_member_types(block); ++m)
        {
            size_t memberSize = 0;
            spvc_compiler_get_declared_struct_member_size(compiler, block, m, &memberSize);
            spvc_compiler_set_member_decoration(compiler, list[i].base_type_id, m, SpvDecorationOffset, row);
            // Each member starts at the next 16-byte boundary after the previous one; members of
            // 64, 4 and 16 bytes get offsets 0, 64 and 80.
            row = uint32_t((row + memberSize + 15) & ~size_t(15));
        }
        size_t size = 0;
        spvc_compiler_get_declared_struct_size(compiler, block, &size);
        // The size is read after the offsets are set; LoadConstants fills a buffer of this many
        // bytes.
        out.blockSize = uint32_t(size);
        for (unsigned m = 0; m < spvc_type_get_num_member_types(block); ++m)
        {
            const char* name = spvc_compiler_get_member_name(compiler, list[i].base_type_id, m);
            const gfx::ShaderConstant* c = nullptr;
            // A member is matched to the constant table by name, trying Float4, then Int4, then
            // Bool.
            for (gfx::RegisterSet set :
                 {gfx::RegisterSet::Float4, gfx::RegisterSet::Int4, gfx::RegisterSet::Bool})
                if (!c && name) c = FindConstant(code, name, set);
            if (!c) continue; // what the table lacks reads 0
            unsigned offset = 0;
            size_t memberSize = 0;
            // The offset and size recorded here, with the register range and set, tell
            // LoadConstants where each register's row goes.
            spvc_compiler_type_struct_member_offset(compiler, block, m, &offset);
            spvc_compiler_get_declared_struct_member_size(compiler, block, m, &memberSize);
            out.constants.push_back(
                {offset, uint32_t(memberSize), c->registerIndex, c->registerCount, c->registerSet});
        }
    }
}

void PlaceSamplers(spvc_compiler compiler, spvc_resources resources, const gfx::ShaderCode& code,
                   TranslatedProgram& out)
{
    const bool vertex = code.stage == gfx::ShaderStage::Vertex;
    const auto [list, count] = Resources(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE);
    for (size_t i = 0; i < count; ++i)
    {
        // The name is read before the rename below, so it can still match the constant table.
        const char* name = spvc_compiler_get_name(compiler, list[i].id);
        const gfx::ShaderConstant* c = name ? FindConstant(code, name, gfx::RegisterSet::Sampler) : nullptr;
        // Samplers are renamed by their order, e.g. ruvexPixelSampler0, and Linked points each
        // name at its stage's base unit plus the register recorded here.
        const std::string glslName =
            (vertex ? "ruvexVertexSampler" : "ruvexPixelSampler") + std::to_string(i);
        spvc_compiler_set_name(compiler, list[i].id, glslName.c_str());
        // A sampler missing from the table takes its order as its register.
        out.samplers.push_back({glslName, c ? c->registerIndex : uint32_t(i)});
    }
}

// Where declarations may go: after the #version and #extension lines.
size_t AfterDirectives(const std::string& glsl)
{
    // For "#version 330\n#extension X : require\nvoid main()..." the result is the offset of
    // "void". No leading directive, or a last directive without a newline, gives npos.
    size_t at = 0;
    while (at < glsl.size() &&
           (glsl.compare(at, 8, "#version") == 0 || glsl.compare(at, 10, "#extension") == 0))
    {
        const size_t end = glsl.find('\n', at);
        if (end == std::string::npos) return std::string::npos;
        at = end + 1;
    }
    return at == 0 ? std::string::npos : at;
}

// Core GL has no alpha test: the pixel program discards what it would reject.
bool AddAlphaTest(std::string& glsl)
{
    // The last closing brace is taken as the end of main.
    const size_t end = glsl.rfind('}');
    const size_t declarations = AfterDirectives(glsl);
    // A program that writes no colour needs no test and is left unchanged.
    if (glsl.find(kPixelColor) == std::string::npos) return true; // writes no colour
    if (end == std::string::npos || declarations == std::string::npos || end < declarations) return false;
    // The discard goes in before the declarations so that end, which lies after them, is still
    // correct when used.
    glsl.insert(end, std::string("    if (!ruvexAlphaKeeps(") + kPixelColor + ".a)) discard;\n");
    // Alpha is rounded to 0..255 (0.5 gives floor(128.0) = 128) and compared with the reference.
    // Cases 1 to 7 follow the device's Never to GreaterEqual order, and any other value keeps the
    // pixel.
    glsl.insert(declarations, "uniform int ruvexAlphaFunc;\nuniform float ruvexAlphaRef;\n"
                              "bool ruvexAlphaKeeps(float alpha) {\n"
                              "  float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);\n"
                              "  switch (ruvexAlphaFunc) {\n"
                              "  case 1: return false;\n  case 2: return a < ruvexAlphaRef;\n"
                              "  case 3: return a == ruvexAlphaRef;\n  case 4: return a <= ruvexAlphaRef;\n"
                              "  case 5: return a > ruvexAlphaRef;\n  case 6: return a != ruvexAlphaRef;\n"
                              "  case 7: return a >= ruvexAlphaRef;\n  default: return true;\n  }\n}\n");
    return true;
}

// The vertex program's position as GL wants it: see ClipFixup of the fixed-function programs.
bool AddClipFixup(std::string& glsl, bool clipControl)
{
    const size_t main = glsl.find("void main()");
    const size_t end = glsl.rfind('}');
    const size_t declarations = AfterDirectives(glsl);
    // The fixup fails unless main follows the directives and a closing brace follows main.
    if (main == std::string::npos || end == std::string::npos || end < main ||
        declarations == std::string::npos || main < declarations)
        return false;
    // When the position output was renamed, it is copied to gl_Position at the end of main first,
    // so the fixup below sees it.
    if (glsl.find(kVertexPosition) != std::string::npos)
        glsl.insert(end, std::string("    gl_Position = ") + kVertexPosition + ";\n");
    // The brace is searched again because the insert above moved it. x and y shift by w times
    // halfPixel, half a pixel in NDC since a pixel spans 2/width. y is negated because rows run
    // top first. Without clip control, z maps D3D's 0..w to GL's -w..w; z = 0 gives -w.
    glsl.insert(glsl.rfind('}'),
                std::string("    gl_Position = vec4(gl_Position.x + gl_Position.w * ruvexHalfPixel.x, "
                            "-gl_Position.y + gl_Position.w * ruvexHalfPixel.y, ") +
                    (clipControl ? "gl_Position.z" : "2.0 * gl_Position.z - gl_Position.w") +
                    ", gl_Position.w);\n");
    // The uniform goes in last because its offset lies before every earlier insert.
    glsl.insert(declarations, "uniform vec2 ruvexHalfPixel;\n");
    return true;
}

bool ToGlsl(const std::vector<uint32_t>& spirv, const gfx::ShaderCode& code, bool clipControl,
            TranslatedProgram& out)
{
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) return false;
    // The context, together with the IR and compiler it owns, is destroyed on every return.
    const std::unique_ptr<spvc_context_s, void (*)(spvc_context)> owner(context, spvc_context_destroy);
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_resources resources = nullptr;
    spvc_compiler_options options = nullptr;
    const char* glsl = nullptr;
    // Each step runs only if the previous one succeeded.
    bool ok = spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir) == SPVC_SUCCESS &&
              spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                           &compiler) == SPVC_SUCCESS &&
              spvc_compiler_create_shader_resources(compiler, &resources) == SPVC_SUCCESS &&
              spvc_compiler_create_compiler_options(compiler, &options) == SPVC_SUCCESS;
    if (ok)
    {
        // The renames and decorations must come before compile, which emits the text from them.
        PlaceStageIo(compiler, resources, code, out);
        PlaceConstants(compiler, resources, code, out);
        PlaceSamplers(compiler, resources, code, out);
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
        // Without the 420pack extension the text carries no binding layouts; Linked sets units and
        // block bindings through the API instead.
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION,
                                       SPVC_FALSE);
        ok = spvc_compiler_install_compiler_options(compiler, options) == SPVC_SUCCESS &&
             spvc_compiler_compile(compiler, &glsl) == SPVC_SUCCESS && glsl;
    }
    if (!ok)
    {
        // Only the first line of the context's last error is kept.
        out.error = FirstLine(spvc_context_get_last_error_string(context));
        return false;
    }
    out.glsl = glsl;
    const bool vertex = code.stage == gfx::ShaderStage::Vertex;
    if (!WidenVaryings(out.glsl, vertex) ||
        (vertex ? !AddClipFixup(out.glsl, clipControl) : !AddAlphaTest(out.alphaTestedGlsl = out.glsl)))
    {
        // One message covers the failure of any of the patches.
        out.error = "the GLSL has no main function";
        return false;
    }
    return true;
}

} // namespace

TranslatedProgram TranslateProgram(const gfx::ShaderCode& code, bool clipControl)
{
    TranslatedProgram out;
    std::vector<uint32_t> spirv;
    // A glslang failure returns with ok false and the first line of its log.
    if (!ToSpirv(code, spirv, out.error)) return out;
    out.ok = ToGlsl(spirv, code, clipControl, out);
    return out;
}

} // namespace gfxgl
