#pragma once
// The screen-particle renderer: quads on a player's screen, in units of the
// view's height around its centre, turning, growing and changing colour over
// their lifetime. Every frame the quads of all live particles are built on
// the processor into fresh space of two dynamic buffers, which start again at
// 0 with a discarding lock only when a frame's block would not fit behind
// the previous one. "World" scales screen units to the viewport's shape.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/particles/krBatchRing.h"

#include <cstdint>
#include <memory>

class krRunningGame;

// One particle on a player's screen.
struct krScreenParticleRecord
{
    float x = 0.0f;
    float y = 0.0f;
    float size[2] = {};
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
    float roll = 0.0f;
    float rollSpeed = 0.0f;
    float fadeStart = 0.0f;  // fraction of the lifetime where the colour starts to change
    float fadeLength = 0.0f; // fraction of the lifetime the change takes
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float birthTime = 0.0f;
    float lifetime = 0.0f;
};
static_assert(sizeof(krScreenParticleRecord) == 80);

struct krScreenParticleVertex
{
    float position[3];
    uint32_t unused;
    uint32_t colour; // 0xAARRGGBB
    float uv[2];
};
static_assert(sizeof(krScreenParticleVertex) == 28);

class krScreenParticleRenderer : public krShaderParams
{
public:
    // Four vertices a particle within 16-bit indices.
    static constexpr int32_t kMaxSlots = 16384;

    // Laid out for the players of that game.
    explicit krScreenParticleRenderer(krRunningGame& game);
    ~krScreenParticleRenderer() override;

    // Empties the ring, sizes it and restarts the clock; a count below 2 or
    // above kMaxSlots keeps no ring (one console line) and adds do nothing.
    bool Init(int32_t count);
    // The clock advances by the step time; particles whose end it has reached retire.
    void Update(const krStepData& step);
    void Clear() { ring_.Clear(); }
    void AddParticle(const krScreenParticleRecord& record);
    void Render(const krRenderContext& pass);

    void SetTexture(const krString& name);
    using krShaderParams::SetTexture;
    void SetShader(const krString& name);

    // Colour 0 to colour 1 by the fade at that age, each channel within [0, 1],
    // as 0xAARRGGBB; a fade of no length has fully faded once it starts.
    static uint32_t FadedColour(const krScreenParticleRecord& p, float age);
    // The quad's four corners (x, y) at that age.
    static void Corners(const krScreenParticleRecord& p, float age, float out[4][2]);
    // "World" (three rows of four) for that many local players and aspect.
    static void WorldMatrix(int32_t players, float aspect, float out[12]);

    float GetClock() const { return clock_; }
    const krBatchRing<krScreenParticleRecord>& GetRing() const { return ring_; }
    krShader* GetShader() const { return shader_.get(); }
    const krBufferHandle* GetVertexHandle() const { return vertexHandle_.get(); }
    const krBufferHandle* GetIndexHandle() const { return indexHandle_.get(); }

private:
    krRunningGame& game_;
    std::unique_ptr<krBufferHandle> vertexHandle_;
    std::unique_ptr<krBufferHandle> indexHandle_;
    std::unique_ptr<krVertexFormat> vertexFormat_;
    std::unique_ptr<krShader> shader_;
    uint32_t tex0Param_ = kNoShaderParam;
    uint32_t worldParam_ = kNoShaderParam;
    krBatchRing<krScreenParticleRecord> ring_;
    float clock_ = 0.0f;
    krTextureRef texture_;
    bool refusalLogged_ = false;
};
