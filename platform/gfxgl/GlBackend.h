#pragma once
// The device's draws and clears on OpenGL: render targets are framebuffer
// objects over the GL copies of the device's surfaces (GlMirrors), which come
// back to the device's bytes whenever something reads them.
#include "platform/gfx/DrawBackend.h"
#include "platform/gfxgl/GlContext.h"
#include "platform/gfxgl/GlCopyDraw.h"
#include "platform/gfxgl/GlFixedFunction.h"
#include "platform/gfxgl/GlMirrors.h"
#include "platform/gfxgl/GlPipeline.h"
#include "platform/gfxgl/GlPrograms.h"
#include "platform/gfxgl/GlShaderTranslation.h"
#include "platform/gfxgl/GlVertices.h"

#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace gfxgl
{

// Where the backend's console lines go (a program that cannot be translated).
using LineSink = std::function<void(const std::string& line)>;

class GlBackend final : public gfx::DrawBackend
{
public:
    explicit GlBackend(const GlContext& context, LineSink report = {});
    // Draws through a window's own context, and presents with its buffer swap.
    explicit GlBackend(std::unique_ptr<GlContext> windowContext, LineSink report = {});
    ~GlBackend() override;

    bool Draw(const gfx::raster::DrawCall& call) override;
    void BeforeClear(const std::array<gfx::Surface*, 4>& targets, gfx::Surface* depth) override;
    bool ClearColor(gfx::Surface& target, const gfx::Rect& rect, uint32_t argb) override;
    bool ClearDepth(gfx::Surface& depth, const gfx::Rect& rect, bool clearDepth, float z, bool clearStencil,
                    uint32_t stencil) override;
    bool Copy(const gfx::Surface& source, const gfx::Rect& sourceRect, gfx::Surface& dest,
              const gfx::Rect& destRect, gfx::TextureFilter filter) override;
    void BeforeAccess(const gfx::Surface& surface) override;
    void Forget(const gfx::Surface& surface) override;
    void Forget(const gfx::BaseTexture& texture) override;
    void Forget(const gfx::Buffer& buffer) override;
    void GenerateMips(const gfx::BaseTexture& texture) override;
    void OpenCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter) override;
    void CloseCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter) override;
    void SettleCounters() override;
    bool Present(const gfx::Surface& backBuffer, os::Window* window) override;
    uint64_t InsertFence() override;
    bool FenceDone(uint64_t fence, bool flush) override;
    void ForgetFence(uint64_t fence) override;

    // Draws drawn here, and those left to the CPU or skipped.
    uint64_t Drawn() const { return drawn_; }
    uint64_t Declined() const { return declined_; }
    // Copies made on GL (framebuffer blits, or draws of the same size).
    uint64_t Blits() const { return blits_; }
    const GlVertices& Vertices() const { return *vertices_; }

private:
    static constexpr size_t kColorTargets = 4;
    using ColorTargets = std::array<gfx::Surface*, kColorTargets>;
    // Makes the framebuffer draw into these (any may be null); false when GL cannot.
    bool BindTargets(const ColorTargets& colors, gfx::Surface* depth);
    // Where the framebuffer holds this image: a colour slot, kColorTargets
    // for the depth, or -1 when it does not.
    int32_t BoundSlot(const GlPlace& place) const;
    // The framebuffer made current with the image (when it is not already
    // attached) for a clear; the slot, or -1 when GL cannot draw into it.
    int32_t BindForClear(gfx::Surface& surface, bool depth);
    // The colour targets and the depth a draw writes.
    static std::array<gfx::Surface*, 5> AllTargets(const gfx::raster::DrawCall& call);
    static bool DrawsInto(const gfx::raster::DrawCall& call, const gfx::BaseTexture& texture);
    // The linked fixed-function programs of a key and where their uniforms are,
    // found once: no draw writes or hashes their text again.
    struct FixedProgram
    {
        uint32_t name = 0; // 0: they do not link (or the draw needs the CPU)
        uint32_t sampledStages = 0;
        int32_t transform = -1, viewport = -1, halfPixel = -1, factor = -1, constant = -1, alphaRef = -1;
        std::array<int32_t, gfx::kTextureStages> samplers{};
    };
    const FixedProgram* FixedFunctionProgramOf(const gfx::raster::DrawCall& call);
    bool DrawFixedFunction(const gfx::raster::DrawCall& call);
    // Binds the textures of the stages in `stages` to the units of their numbers.
    bool BindTextures(const gfx::raster::DrawCall& call, const FixedProgram& program);
    void Submit(const gfx::raster::DrawCall& call, const GlDrawRange& range);

    // Draws with shader programs (GlProgramDraws.cpp).
    bool DrawWithPrograms(const gfx::raster::DrawCall& call);
    // The GLSL of a program, translated once; null (and one line) when it cannot be.
    const TranslatedProgram* Translated(const gfx::Shader& shader);
    // A linked pair of programs and the places of the uniforms every draw sets.
    struct LinkedProgram
    {
        uint32_t name = 0; // 0: they do not link
        int32_t halfPixel = -1, alphaFunc = -1, alphaRef = -1;
    };
    // Found by the pair's code and whether the draw tests alpha, once: no draw
    // joins or hashes their text again.
    const LinkedProgram* Linked(const gfx::Shader& vertexShader, const TranslatedProgram& vertex,
                                const gfx::Shader& pixelShader, const TranslatedProgram& pixel,
                                bool alphaTested);
    void LoadConstants(const TranslatedProgram& program, const gfx::ConstantRegisters& registers,
                       uint32_t binding);
    static const gfx::BaseTexture* SampledTexture(const gfx::raster::DrawCall& call,
                                                  const TranslatedSampler& s, bool vertex);
    static bool SamplesWhatItDraws(const gfx::raster::DrawCall& call, const TranslatedProgram& program,
                                   bool vertex);
    void BindProgramTextures(const gfx::raster::DrawCall& call, const TranslatedProgram& program,
                             bool vertex);

    struct Translation
    {
        gfx::ShaderCodePtr code; // keeps the key alive
        TranslatedProgram program;
    };
    std::unordered_map<const gfx::ShaderCode*, Translation> translations_;
    using LinkKey = std::tuple<const gfx::ShaderCode*, const gfx::ShaderCode*, bool>;
    struct LinkKeyHash
    {
        size_t operator()(const LinkKey& key) const
        {
            return (std::hash<const void*>()(std::get<0>(key)) * 31 +
                    std::hash<const void*>()(std::get<1>(key))) *
                       2 +
                   size_t(std::get<2>(key));
        }
    };
    std::unordered_map<LinkKey, LinkedProgram, LinkKeyHash> linked_;
    std::unordered_map<FixedFunctionKey, FixedProgram, FixedFunctionKeyHash> fixedPrograms_;
    bool saidVertexOnly_ = false, saidPixelOnly_ = false;
    uint32_t constantBuffers_[2] = {};
    std::vector<uint8_t> constantBytes_;
    // What each block holds now: most draws in a row leave the pixel constants as they were.
    std::array<std::vector<uint8_t>, 2> loadedConstants_;

    // Declared first: the GL objects below go while it is still there.
    std::unique_ptr<GlContext> ownContext_;
    const GlContext& context_;
    LineSink report_;
    GlMirrors mirrors_;
    GlSamplers samplers_;
    std::unique_ptr<GlVertices> vertices_;
    uint32_t framebuffer_ = 0;
    // The images attached to the framebuffer: texture, image target and level of each colour and depth.
    using BoundTargets = std::array<uint32_t, 3 * (kColorTargets + 1)>;
    std::optional<BoundTargets> boundTargets_;
    bool boundComplete_ = false;
    uint32_t presentFramebuffer_ = 0;
    uint32_t copyFramebuffers_[2] = {}; // read, draw
    GlCopyDraw copyDraw_;
    uint64_t blits_ = 0;
    // Fences by number; a done one is kept as null until forgotten.
    std::unordered_map<uint64_t, void*> fences_;
    uint64_t lastFence_ = 0;
    using Counter = std::shared_ptr<std::atomic<uint64_t>>;
    std::vector<Counter> counters_;
    // Sample counts of draws not yet added to the counters open while they were drawn.
    struct PendingSamples
    {
        uint32_t query;
        std::vector<Counter> counters;
    };
    static constexpr size_t kMostPendingSamples = 256;
    std::vector<PendingSamples> pendingSamples_;
    std::vector<uint32_t> freeQueries_;
    uint64_t drawn_ = 0;
    uint64_t declined_ = 0;
};

} // namespace gfxgl
