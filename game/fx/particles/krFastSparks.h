#pragma once
// The spark renderer: short glowing streaks on a ballistic path, each a
// ribbon through ten points of its trail written once when it is added and
// animated by the shader from then on. One texture for all sparks, "Tex0"
// and "EffectTime" (the clock in seconds) held by the shader itself, whose
// parent is the world's block. Sparks are culled by boxes around their whole
// trail. The spark container derives from it.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krBox.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "game/fx/particles/krBatchRing.h"
#include "game/fx/particles/krRingGeometry.h"

#include <cstdint>
#include <memory>

class krRunningGame;

// One spark as an emitter hands it over; the renderer stamps the birth time.
struct krSparkRecord
{
    float position[4] = {};
    float velocity[4] = {};
    float gravity[4] = {};
    float birthTime = 0.0f;
    float timeOffset = 0.0f; // the trail's length in time
    float lifetime = 0.0f;
    float width = 0.0f;
    float fadeSpeed = 0.0f;
    float fadeStart = 0.0f;
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
};
static_assert(sizeof(krSparkRecord) == 104);

struct krSparkVertex
{
    float position[3];
    float colour0[4];
    float colour1[4];
    float sideAlong[2];
    float gravity[3];
    float velocity[3];
    // The trail point's birth, fade start, fade speed and the point's lifetime.
    float times[4];
    float width[3]; // signed width, 0, 0
};
static_assert(sizeof(krSparkVertex) == 104);

class krFastSparks : public krMessageReceiver
{
    KR_CLASS(krFastSparks, krMessageReceiver)
public:
    static constexpr int32_t kSparkPoints = 10;
    static constexpr int32_t kVerticesPerSpark = 2 * kSparkPoints;
    static constexpr int32_t kIndicesPerSpark = 6 * kSparkPoints - 6;
    // Twenty vertices a spark within 16-bit indices.
    static constexpr int32_t kMaxSlots = 65536 / kVerticesPerSpark;

    static void DeclareMessages(krMessageDeclarer<krFastSparks>& messages)
    {
        messages.Handle<krUpdate, &krFastSparks::Update>();
        messages.Handle<krRender, &krFastSparks::Render>();
    }

    // Its shaders take the world parameters of that game.
    explicit krFastSparks(krRunningGame& game);
    ~krFastSparks() override;

    // Empties the ring and sizes it, restarting the clock; a count below 2
    // or above kMaxSlots keeps no ring (one console line) and adds do nothing.
    bool Init(int32_t count);
    // Loads the shader with no definitions, the world's block its parent;
    // an earlier texture binding goes with the old shader.
    void SetShader(const krString& name);
    // Binds the texture to the shader's "Tex0"; nothing without a shader.
    void SetTexture(const krString& name);
    void AddSpark(const krSparkRecord& record);

    // The clock advances by the step; sparks the clock has passed (strictly) retire.
    virtual void Update(const krUpdateData& step);
    virtual void Render(const krRenderContext& pass);

    // The box around the slot's trail at that age, grown by the ribbon's width.
    krBox GetSparkBounds(int32_t slot, float age) const;

    // Each element where the previous one ends, in the vertex's order.
    static std::vector<krVertexElement> VertexLayout();

    float GetClock() const { return clock_; }
    const krBatchRing<krSparkRecord>& GetRing() const { return ring_; }
    krShader* GetShader() const { return shader_.get(); }
    const krRingGeometry& GetGeometry() const { return geometry_; }

private:
    krRunningGame& game_;
    krRingGeometry geometry_;
    std::unique_ptr<krShader> shader_;
    krTextureRef texture_;
    krBatchRing<krSparkRecord> ring_;
    float clock_ = 0.0f;
    bool refusalLogged_ = false;
};
