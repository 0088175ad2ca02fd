#pragma once
// The batched particle renderer: camera-facing quads on a ballistic path
// whose motion, colour, fade, growth and roll the shader computes from the
// vertices written once per particle. Its clock runs 480 units a second of
// game time (8 a step, divided by the step multiplier); "FadeTex" holds the
// fade curves, one a row. The particle container derives from it.
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/particles/krTexturedRing.h"

#include <cstdint>
#include <memory>
#include <vector>

// One particle as an emitter hands it over; the renderer stamps the birth
// time and the cull radius.
struct krParticleRecord
{
    float worldPosition[4] = {};
    float localPosition[4] = {};
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
    float textureExtent[2] = {1, 1};
    float gravity[4] = {};
    float rollStart = 0.0f;
    float velocity[4] = {};
    float rollSpeed = 0.0f;
    uint32_t birthTime = 0;
    // The fade texture's row, at its centre.
    float fadeCurve = 0.0f;
    int32_t lifetime = 0; // clock units
    float size[2] = {};   // half width and height
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float cullRadius = 0.0f;
    // The caller's texture (not owned), or the record's own instance of the
    // renderer's animation (owned by the renderer); null for the renderer's own.
    krTexture* texture = nullptr;

    const float* Position() const { return worldPosition; }
};

struct krParticleVertex
{
    float position[3];
    float colour0[4];
    float colour1[4];
    float uv[2];
    float gravityRoll[4];
    float velocityRollSpeed[4];
    // Birth in seconds, fade coordinate, 1 / lifetime and lifetime in seconds.
    float times[4];
    // The corner's signed half size, grow start and speed.
    float corner[4];
};
static_assert(sizeof(krParticleVertex) == 116);

class krFastParticleRenderer : public krTexturedRing<krParticleRecord>
{
    KR_CLASS(krFastParticleRenderer, krMessageReceiver)
public:
    static constexpr float kClockPerSecond = 480.0f;

    static void DeclareMessages(krMessageDeclarer<krFastParticleRenderer>& messages)
    {
        messages.Handle<krGameReset, &krFastParticleRenderer::Clear>();
        messages.Handle<krUpdate, &krFastParticleRenderer::Update>();
        messages.Handle<krRender, &krFastParticleRenderer::Render>();
    }

    explicit krFastParticleRenderer(const krGameServices& game) : krTexturedRing("Particle", game) {}

    // Empties the ring and sizes it, restarting the clock; a count below 2
    // or above kMaxSlots keeps no ring (one console line) and adds do nothing.
    bool Init(int32_t count);
    void SetFadeTexture(const krString& name);
    void AddParticle(const krParticleRecord& record);
    // As AddParticle, the particle drawn with an instance of its own of the
    // renderer's animated texture, `seconds` into the animation; with a
    // texture that is not animated it is added as it stands.
    void AddAnimatedParticle(const krParticleRecord& record, float seconds);

    virtual void Clear();
    // The clock advances by 8 / multiplier (a multiplier below 1 counts as
    // 1), then expired particles retire from the old end.
    virtual void Update(const krUpdateData& step);
    virtual void Render(const krRenderContext& pass) { RenderRing(pass, kClockPerSecond); }

    krTexture* GetFadeTexture() const { return fadeTexture_.Get(); }
    // Each element where the previous one ends, in the vertex's order.
    static std::vector<krVertexElement> VertexLayout();

private:
    // Writes the slot's vertices; the slot holds `instance` from then on.
    void Add(const krParticleRecord& record, std::unique_ptr<krTexture> instance);

    krTextureRef fadeTexture_;
    // Per slot, the animation instance its record draws with, held until the
    // record retires or is overwritten.
    std::vector<std::unique_ptr<krTexture>> instances_;
    uint32_t fadeTexParam_ = kNoShaderParam;
};
