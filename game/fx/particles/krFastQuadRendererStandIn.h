#pragma once
// Stand-in for the batched quad renderer until the renderers are built: its
// ring of quad records (at most N - 1 live, retired from the oldest end), its
// step counter, the add operation and the texture and shader names; Render
// draws nothing. Init, Update and Clear stand for SetMaxQuads, Advance and Reset.
// Delete with krFastQuadRendererStandIn.cpp when the renderer lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/particles/krEffectRingStandIn.h"

#include <cstdint>

class krTexture;

// One quad as an emitter hands it over; the renderer stamps the birth step
// and the bounding radius.
struct krQuadRecord
{
    float position[4] = {};
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
    float textureExtent[2] = {1, 1};
    float gravity[4] = {};
    float roll = 0.0f;
    float velocity[4] = {};
    float rollSpeed = 0.0f;
    uint32_t birthStep = 0;
    float fadeStart = 0.0f;
    float fadeSpeed = 0.0f;
    uint32_t lifeSteps = 0;
    float size[2] = {};
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float rollAxis[4] = {};
    float boundingRadius = 0.0f;
    // The quad's own animated-texture instance; null for none.
    krTexture* textureInstance = nullptr;
};

class krFastQuadRenderer : public krShaderParams, public krMessageReceiver
{
    KR_CLASS(krFastQuadRenderer, krMessageReceiver)
public:
    // Larger pools are refused.
    static constexpr int32_t kMaxCount = 1 << 20;

    static void DeclareMessages(krMessageDeclarer<krFastQuadRenderer>& messages)
    {
        messages.Handle<krUpdate, &krFastQuadRenderer::Update>();
        messages.Handle<krRender, &krFastQuadRenderer::Render>();
    }

    ~krFastQuadRenderer() override;

    // Empties the ring, sizes it and restarts the step counter; a count below
    // 0 or above kMaxCount gives no pool and a console line (false).
    bool Init(int32_t count);
    // One step more; quads whose birth step plus lifetime is behind it retire.
    void Update();
    void Clear() { ring_.Clear(); }
    void AddQuad(const krQuadRecord& record);
    void Render(krRenderContext*) {}

    using krShaderParams::SetTexture;
    void SetTexture(const krString& name) { textureName = name; }
    void SetShader(const krString& name) { shaderName = name; }

    uint32_t GetStep() const { return step_; }
    const krEffectRing<krQuadRecord>& GetRing() const { return ring_; }

    krString textureName;
    krString shaderName;

private:
    krEffectRing<krQuadRecord> ring_;
    uint32_t step_ = 0;
};
