#pragma once
// Stand-in for the screen-particle renderer until the renderers are built:
// its ring of 80-byte records (at most N - 1 live, retired from the oldest
// end once the clock reaches their end), its clock in seconds, the add
// operation and the texture and shader names; Render draws nothing. Init,
// Update and Clear stand for SetMaxParticles, Advance and Reset.
// Delete with krScreenParticleRendererStandIn.cpp when the renderer lands.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/fx/particles/krEffectRingStandIn.h"

#include <cstdint>

// One particle on a player's screen, in units of the view's height.
struct krScreenParticleRecord
{
    float x = 0.0f;
    float y = 0.0f;
    float size[2] = {};
    float colour0[4] = {};
    float colour1[4] = {};
    float roll = 0.0f;
    float rollSpeed = 0.0f;
    float fadeStart = 0.0f;
    float fadeLength = 0.0f;
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float birthTime = 0.0f;
    float lifetime = 0.0f;
};
static_assert(sizeof(krScreenParticleRecord) == 80);

class krScreenParticleRenderer
{
public:
    // Larger pools are refused.
    static constexpr int32_t kMaxCount = 1 << 20;

    // Empties the ring, sizes it and restarts the clock; a count below 0 or
    // above kMaxCount gives no pool and a console line (false).
    bool Init(int32_t count);
    // The clock advances by the step time; particles whose end it has reached retire.
    void Update(const krStepData& step);
    void Clear() { ring_.Clear(); }
    void AddParticle(const krScreenParticleRecord& record);
    // Counts the calls; draws nothing.
    void Render(krRenderContext*) { ++renderCount; }

    void SetTexture(const krString& name) { textureName = name; }
    void SetShader(const krString& name) { shaderName = name; }

    float GetClock() const { return clock_; }
    const krEffectRing<krScreenParticleRecord>& GetRing() const { return ring_; }

    krString textureName;
    krString shaderName;
    int32_t renderCount = 0;

private:
    krEffectRing<krScreenParticleRecord> ring_;
    float clock_ = 0.0f;
};
