#pragma once
// Rain drops on the camera lens: 512 small screen quads that sample the lit
// frame through a refraction texture computed once on the CPU, drawn by the
// deferred renderer after each lit view. "krLensDrops.KRS" shapes them from
// each drop's phase and a timer that cycles every 5 seconds of game time.
//
// The drops register with the first renderer an update finds (the game
// settings are read before the level makes one) and leave that one only,
// and only while it still exists. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/environment/krStaticGeometry.h"
#include "game/fx/lighting/krPostRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

class krNewLighting;
class krRunningGame;
class krScene;
class krShader;

class krLensDrops : public krShaderParams, public krMessageReceiver, public krPostRenderer
{
    KR_CLASS(krLensDrops, krMessageReceiver)
public:
    static constexpr int32_t kDrops = 512;
    static constexpr int32_t kVertices = 4 * kDrops;
    static constexpr int32_t kIndices = 6 * kDrops;
    // Position (x, y, z), a float of padding, two texture coordinates.
    static constexpr int32_t kFloatsPerVertex = 8;
    static constexpr int32_t kTextureSize = 32;
    static constexpr float kTimerPeriod = 5.0f;

    static void DeclareMessages(krMessageDeclarer<krLensDrops>& messages)
    {
        messages.Handle<krUpdate, &krLensDrops::Update>();
    }

    // Builds nothing to draw without a video device; out of a scene, it
    // finds the renderer in that game's scene.
    explicit krLensDrops(krRunningGame& game);
    ~krLensDrops() override;

    virtual void Update(const krUpdateData& step);
    void Render(const krRenderContext& render, krTexture* picture, const float* invSize) override;

    static std::vector<float> BuildVertices();
    static std::vector<uint16_t> BuildIndices();
    // Texels in memory order: blue, green, red, alpha; rows of 32.
    static std::vector<uint8_t> BuildRefraction();

    float GetTimer() const { return timer_; }
    // The renderer the drops are registered with; null when none.
    krNewLighting* GetRenderer() const;
    krShader* GetShader() const { return shader_.get(); }

private:
    void FindRenderer();
    krScene* RendererScene() const;

    krRunningGame& game_;
    krStaticGeometry geometry_;
    std::unique_ptr<krShader> shader_;
    krTextureRef refraction_;
    uint32_t worldId_ = 0;
    uint32_t tex0Id_ = 0;
    uint32_t timerId_ = 0;
    uint32_t invResId_ = 0;
    float timer_ = 0.0f;
    // Where the renderer registered with lives, and its entity id there.
    krScene* rendererScene_ = nullptr;
    int32_t rendererId_ = 0;
    krNewLighting* renderer_ = nullptr;
    krHandle rendererHandle_ = 0;
};
