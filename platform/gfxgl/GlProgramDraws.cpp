/*
 * Draws a call through translated vertex and pixel programs. DrawWithPrograms is the entry point:
 * it translates each shader once through Translated and links the pair through Linked, keyed also
 * by whether alpha testing is active. It refuses draws whose programs sample one of their own
 * targets, then binds targets, the program, textures and samplers, vertex inputs and constant
 * blocks. Finally it sets the half-pixel and alpha-test uniforms and submits. Translation and link
 * results are cached, failures included, so each failure is reported once and later draws using it
 * return false at once.
 */
#include "platform/gfx/FormatInfo.h"
#include "platform/gfxgl/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace gfxgl
{
namespace
{

// Uniform buffer binding points for the vertex and pixel constant blocks; they also index
// constantBuffers_ and loadedConstants_.
constexpr uint32_t kVertexBinding = 0, kPixelBinding = 1;

// Builds text of the form pixel program "entry" (target) for messages.
std::string ProgramName(const gfx::ShaderCode& code)
{
    return (code.stage == gfx::ShaderStage::Vertex ? "vertex program \"" : "pixel program \"") +
           code.entryPoint + "\" (" + code.target + ")";
}

// Whether a draw's alpha test can reject anything: functions outside Never..GreaterEqual keep every pixel.
bool AlphaTested(const gfx::PipelineState& state)
{
    const uint32_t function = state.Get(gfx::RenderState::AlphaFunc);
    // The result selects the GLSL variant with the discard and is part of the link key.
    return state.Get(gfx::RenderState::AlphaTestEnable) != 0 && function >= 1 && function <= 7;
}

} // namespace

const TranslatedProgram* GlBackend::Translated(const gfx::Shader& shader)
{
    // Translations are cached by the address of the shader's code, so shaders sharing code share
    // one translation.
    auto it = translations_.find(&shader.Code());
    if (it == translations_.end())
    {
        Translation t{shader.CodePtr(), TranslateProgram(shader.Code(), context_.ClipControl())};
        // A failed translation is stored like a successful one, so the report is written only on
        // the first lookup.
        if (!t.program.ok && report_)
            report_("Graphics: cannot translate the " + ProgramName(shader.Code()) + ": " + t.program.error +
                    "; its draws are skipped.");
        it = translations_.emplace(&shader.Code(), std::move(t)).first;
    }
    // A failed translation yields nullptr on every lookup.
    return it->second.program.ok ? &it->second.program : nullptr;
}

const GlBackend::LinkedProgram* GlBackend::Linked(const gfx::Shader& vertexShader,
                                                  const TranslatedProgram& vertex,
                                                  const gfx::Shader& pixelShader,
                                                  const TranslatedProgram& pixel, bool alphaTested)
{
    // The alpha-test flag is in the key because the tested and untested pixel texts link into
    // different GL programs.
    const LinkKey key{&vertexShader.Code(), &pixelShader.Code(), alphaTested};
    auto it = linked_.find(key);
    // A stored failure has no name, so it gives nullptr without asking the program cache again.
    if (it != linked_.end()) return it->second.name ? &it->second : nullptr;
    bool fresh = false;
    // The program cache is keyed by the GLSL texts, so fresh is true only when this call linked
    // them; different keys with equal texts get the same GL program.
    const GlProgram& p =
        context_.Programs().Get(vertex.glsl, alphaTested ? pixel.alphaTestedGlsl : pixel.glsl, &fresh);
    // The entry is created before the check, so a link failure is remembered for this key too.
    LinkedProgram& made = linked_[key];
    if (!p.name)
    {
        if (fresh && report_)
        {
            // Only the first line of the driver's log goes into the report.
            const std::string log = p.log.substr(0, p.log.find('\n'));
            report_("Graphics: the translated programs do not link: " + log + "; their draws are skipped.");
        }
        return nullptr;
    }
    made.name = p.name;
    // A location is -1 when the program lacks that uniform; GL ignores uniform calls on -1, and
    // alphaFunc is checked before use.
    made.halfPixel = glGetUniformLocation(p.name, "ruvexHalfPixel");
    made.alphaFunc = glGetUniformLocation(p.name, "ruvexAlphaFunc");
    made.alphaRef = glGetUniformLocation(p.name, "ruvexAlphaRef");
    // Sampler units and block bindings are program state, so they are set once, when the GL
    // program is new. glUseProgram comes first because glUniform1i writes to the current program.
    if (fresh)
    {
        glUseProgram(p.name);
        for (const auto& [program, unit, binding, block] :
             {std::tuple{&vertex, kVertexSamplerUnit, kVertexBinding, kVertexConstantBlock},
              std::tuple{&pixel, 0u, kPixelBinding, kPixelConstantBlock}})
        {
            for (const TranslatedSampler& s : program->samplers)
                glUniform1i(glGetUniformLocation(p.name, s.name.c_str()), int32_t(unit + s.reg));
            const uint32_t index = glGetUniformBlockIndex(p.name, block);
            // A stage without constants has no block, and the index is then GL_INVALID_INDEX.
            if (index != GL_INVALID_INDEX) glUniformBlockBinding(p.name, index, binding);
        }
    }
    return &made;
}

void GlBackend::LoadConstants(const TranslatedProgram& program, const gfx::ConstantRegisters& registers,
                              uint32_t binding)
{
    // A program without constants uploads nothing.
    if (program.blockSize == 0) return;
    // Each register is one 16-byte row of the block, from the constant's first
    // on; a boolean register fills the first word of its row with 0 or 1.
    constantBytes_.assign(program.blockSize, 0);
    for (const TranslatedConstant& c : program.constants)
        for (uint32_t k = 0; k < c.registerCount && 16 * k < c.size; ++k)
        {
            // 64-bit arithmetic keeps the register and offset sums from wrapping.
            const uint64_t reg = uint64_t(c.firstRegister) + k;
            const uint64_t at = uint64_t(c.offset) + 16 * k;
            const void* row = nullptr;
            uint32_t truth = 0;
            size_t rowBytes = 16;
            if (c.set == gfx::RegisterSet::Float4 && reg < registers.f.size())
                row = registers.f[reg].data();
            else if (c.set == gfx::RegisterSet::Int4 && reg < registers.i.size())
                row = registers.i[reg].data();
            else if (c.set == gfx::RegisterSet::Bool && reg < registers.b.size())
                truth = registers.b[reg] != 0, row = &truth, rowBytes = 4;
            // A register outside the device's array, or an offset past the block, ends this
            // constant; its remaining rows stay zero.
            if (!row || at >= constantBytes_.size()) break;
            // The copy is the smallest of the row, what remains of the constant and what remains
            // of the block. A Float4 constant of size 40 over 3 registers copies 16, 16 and then 8
            // bytes.
            const size_t bytes =
                size_t(std::min<uint64_t>({rowBytes, c.size - 16 * k, constantBytes_.size() - at}));
            std::memcpy(constantBytes_.data() + at, row, bytes);
        }
    // A block refilled with what it holds would only make the driver take it in again.
    if (constantBytes_ == loadedConstants_[binding]) return;
    // The buffer is bound to GL_UNIFORM_BUFFER first so that StreamBufferData fills this stage's
    // buffer, and only then attached to its binding point.
    glBindBuffer(GL_UNIFORM_BUFFER, constantBuffers_[binding]);
    StreamBufferData(GL_UNIFORM_BUFFER, constantBytes_.size(), constantBytes_.data());
    glBindBufferBase(GL_UNIFORM_BUFFER, binding, constantBuffers_[binding]);
    loadedConstants_[binding].swap(constantBytes_); // refilled from zeros at the next load
}

const gfx::BaseTexture* GlBackend::SampledTexture(const gfx::raster::DrawCall& call,
                                                  const TranslatedSampler& s, bool vertex)
{
    // Registers at or past the stage's sampler count have no texture.
    const uint32_t limit = vertex ? gfx::kVertexSamplers : gfx::kPixelSamplers;
    if (s.reg >= limit) return nullptr;
    // Vertex sampler registers are offset by kVertexSampler0 to reach the device's numbering
    // before SamplerSlot maps them to a slot of the call; a negative slot means none.
    const int slot = gfx::SamplerSlot(vertex ? gfx::kVertexSampler0 + s.reg : s.reg);
    return slot >= 0 ? call.samplerTextures[size_t(slot)] : nullptr;
}

// Returns true when any declared sampler reads a texture that DrawsInto reports as a target of
// this call.
bool GlBackend::SamplesWhatItDraws(const gfx::raster::DrawCall& call, const TranslatedProgram& program,
                                   bool vertex)
{
    // Textures left on stages the program never reads are no feedback.
    for (const TranslatedSampler& s : program.samplers)
        if (const gfx::BaseTexture* t = SampledTexture(call, s, vertex); t && DrawsInto(call, *t))
            return true;
    return false;
}

void GlBackend::BindProgramTextures(const gfx::raster::DrawCall& call, const TranslatedProgram& program,
                                    bool vertex)
{
    for (const TranslatedSampler& s : program.samplers)
    {
        // Registers beyond the stage's samplers are skipped and leave their unit untouched.
        if (s.reg >= (vertex ? gfx::kVertexSamplers : gfx::kPixelSamplers)) continue;
        // This is the device's sampler number, used to read that sampler's states.
        const uint32_t number = vertex ? gfx::kVertexSampler0 + s.reg : s.reg;
        glActiveTexture(GL_TEXTURE0 + (vertex ? kVertexSamplerUnit : 0) + s.reg);
        const gfx::BaseTexture* t = SampledTexture(call, s, vertex);
        GlPlace place;
        // SyncTexture reports where the texture's GL copy lives; a texture that cannot be synced
        // is treated as unbound.
        if (t && mirrors_.SyncTexture(*t, place))
        {
            // The unit was made active above, so the base level and the sampler land on this unit.
            ApplyFirstLevel(*call.state, number, *t, place.target, place.texture);
            samplers_.Bind(*call.state, number, (vertex ? kVertexSamplerUnit : 0) + s.reg);
            continue;
        }
        // Nothing bound reads black, whatever an earlier draw left on the unit.
        for (uint32_t target : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D})
            glBindTexture(target, 0);
    }
    // Unit 0 is active again after the loop has moved through other units.
    glActiveTexture(GL_TEXTURE0);
}

bool GlBackend::DrawWithPrograms(const gfx::raster::DrawCall& call)
{
    // A program with the fixed-function pipeline on the other side is not
    // drawn; one line for each side says so.
    if (!call.vertexShader || !call.pixelShader)
    {
        // The flag chosen here matches the message below, so each side is reported once.
        bool& said = call.vertexShader ? saidVertexOnly_ : saidPixelOnly_;
        if (!said && report_)
            report_(
                call.vertexShader
                    ? "Graphics: draws with a vertex program and the fixed-function pixel stages are skipped."
                    : "Graphics: draws with a pixel program and fixed-function vertices are skipped.");
        said = true;
        return false;
    }
    // The context is made current before Linked and the GL calls below.
    context_.MakeCurrent();
    const TranslatedProgram* vertex = Translated(*call.vertexShader);
    const TranslatedProgram* pixel = Translated(*call.pixelShader);
    const LinkedProgram* program = vertex && pixel ? Linked(*call.vertexShader, *vertex, *call.pixelShader,
                                                            *pixel, AlphaTested(*call.state))
                                                   : nullptr;
    if (!program) return false;
    // Feedback is checked before any binding, so a skipped draw changes no binding state.
    if (SamplesWhatItDraws(call, *vertex, true) || SamplesWhatItDraws(call, *pixel, false)) return false;
    if (!BindTargets({call.target, call.moreTargets[0], call.moreTargets[1], call.moreTargets[2]},
                     call.depth))
        return false;
    glUseProgram(program->name);
    BindProgramTextures(call, *vertex, true);
    BindProgramTextures(call, *pixel, false);
    // Each input location gets the default (0, 0, 0, 1) before the vertex stream is bound.
    for (const TranslatedInput& input : vertex->inputs)
        vertices_->SetDefault(int32_t(input.location), 0, 0, 0, 1);
    GlDrawRange range;
    // Maps a declaration element to the input with the same usage and usage index; -1 means the
    // program has no such input.
    const auto locate = [vertex](const gfx::VertexElement& e) -> int32_t
    {
        for (const TranslatedInput& input : vertex->inputs)
            if (input.usage == e.usage && input.usageIndex == e.usageIndex) return int32_t(input.location);
        return -1;
    };
    // If the vertex stream cannot be bound, the draw is skipped.
    if (!vertices_->Bind(call, locate, range)) return false;
    if (call.vertexConstants) LoadConstants(*vertex, *call.vertexConstants, kVertexBinding);
    if (call.pixelConstants) LoadConstants(*pixel, *call.pixelConstants, kPixelBinding);
    const gfx::Viewport& vp = call.state->viewport;
    // halfPixel is 1/width and 1/height, e.g. 0.0015625 for 640 pixels, which AddClipFixup scales
    // by w to shift by half a pixel. The max of 1 avoids dividing by zero.
    glUniform2f(program->halfPixel, 1.0f / float(std::max(vp.width, 1u)),
                1.0f / float(std::max(vp.height, 1u)));
    if (program->alphaFunc >= 0)
    {
        glUniform1i(program->alphaFunc, int32_t(call.state->Get(gfx::RenderState::AlphaFunc)));
        // Only the low byte of AlphaRef is passed; the shader compares it with alpha scaled to
        // 0..255.
        glUniform1f(program->alphaRef, float(call.state->Get(gfx::RenderState::AlphaRef) & 0xFF));
    }
    Submit(call, range);
    return true;
}

} // namespace gfxgl
