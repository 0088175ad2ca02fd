#pragma once
// Stand-in for the batched spark renderer until the renderers are built: its
// ring of 104-byte spark records (at most N - 1 live, retired from the oldest
// end once the clock is past their end), its clock in seconds, the add
// operation and the texture and shader names; Render draws nothing. Init and
// Update stand for SetMaxSparks and Advance.
// Delete with krFastSparksStandIn.cpp when the renderer lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/fx/particles/krEffectRingStandIn.h"

#include <cstdint>

// One spark as an emitter hands it over; the renderer stamps the birth time.
struct krSparkRecord
{
    float position[4] = {};
    float velocity[4] = {};
    float gravity[4] = {};
    float birthTime = 0.0f;
    float timeOffset = 0.0f;
    float lifetime = 0.0f;
    float width = 0.0f;
    float fadeSpeed = 0.0f;
    float fadeStart = 0.0f;
    float colour0[4] = {};
    float colour1[4] = {};
};
static_assert(sizeof(krSparkRecord) == 104);

class krFastSparks : public krMessageReceiver
{
    KR_CLASS(krFastSparks, krMessageReceiver)
public:
    // Larger pools are refused.
    static constexpr int32_t kMaxCount = 1 << 20;

    static void DeclareMessages(krMessageDeclarer<krFastSparks>& messages)
    {
        messages.Handle<krUpdate, &krFastSparks::Update>();
        messages.Handle<krRender, &krFastSparks::Render>();
    }

    // Empties the ring and sizes it; a count below 0 or above kMaxCount gives
    // no pool and a console line (false).
    bool Init(int32_t count);
    // The clock advances by the step time; sparks it has passed retire.
    void Update(krUpdateData* step);
    void AddSpark(const krSparkRecord& record);
    void Render(krRenderContext*) {}

    void SetTexture(const krString& name) { textureName = name; }
    void SetShader(const krString& name) { shaderName = name; }

    float GetClock() const { return clock_; }
    const krEffectRing<krSparkRecord>& GetRing() const { return ring_; }

    krString textureName;
    krString shaderName;

private:
    krEffectRing<krSparkRecord> ring_;
    float clock_ = 0.0f;
};
