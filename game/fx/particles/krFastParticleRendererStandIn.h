#pragma once
// Stand-in for the batched particle renderer until the renderers are built:
// its ring of particle records (at most N - 1 live, retired from the oldest
// end), its clock in ticks (8 per step divided by the step multiplier), the
// add operation and the texture, fade-texture and shader names; Render draws
// nothing. Init, Update and Clear stand for SetMaxParticles, Advance and Reset.
// Delete with krFastParticleRendererStandIn.cpp when the renderer lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/particles/krEffectRingStandIn.h"

#include <cstdint>

class krTexture;

// One particle as an emitter hands it over; the renderer stamps the birth
// tick and the bounding radius.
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
    int32_t birthTick = 0;
    float fadeCurve = 0.0f;
    int32_t lifeTicks = 0;
    float size[2] = {};
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float boundingRadius = 0.0f;
    // The particle's own animated-texture instance; null for none.
    krTexture* textureInstance = nullptr;
};

class krFastParticleRenderer : public krShaderParams, public krMessageReceiver
{
    KR_CLASS(krFastParticleRenderer, krMessageReceiver)
public:
    // Larger pools are refused.
    static constexpr int32_t kMaxCount = 1 << 20;

    static void DeclareMessages(krMessageDeclarer<krFastParticleRenderer>& messages)
    {
        messages.Handle<krUpdate, &krFastParticleRenderer::Update>();
        messages.Handle<krRender, &krFastParticleRenderer::Render>();
    }

    ~krFastParticleRenderer() override;

    // Empties the ring and sizes it; a count below 0 or above kMaxCount gives
    // no pool and a console line (false).
    bool Init(int32_t count);
    // The clock advances by 8 / multiplier (a multiplier of 0 or less counts
    // as 1), then expired particles retire.
    void Update(krUpdateData* step);
    void Clear() { ring_.Clear(); }
    void AddParticle(const krParticleRecord& record);
    void Render(krRenderContext*) {}

    using krShaderParams::SetTexture;
    void SetTexture(const krString& name) { textureName = name; }
    void SetFadeTexture(const krString& name) { fadeTextureName = name; }
    void SetShader(const krString& name) { shaderName = name; }

    int32_t GetClock() const { return clock_; }
    const krEffectRing<krParticleRecord>& GetRing() const { return ring_; }

    krString textureName;
    krString fadeTextureName;
    krString shaderName;

private:
    krEffectRing<krParticleRecord> ring_;
    int32_t clock_ = 0;
};
