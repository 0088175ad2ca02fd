#pragma once
// Rain: 16384 streaks at fixed pseudo-random points of a 1000-unit cube,
// four vertices each at one point that differ only in their texture
// coordinates, so that "krRain.KRS" builds and moves the quads from the
// world's per-frame constants. Static buffers, one draw per matching pass,
// never into a reflection view centred on a car. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "game/fx/environment/krStaticGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class krRunningGame;
class krShader;

class krRain : public krMessageReceiver
{
    KR_CLASS(krRain, krMessageReceiver)
public:
    static constexpr int32_t kStreaks = 16384;
    static constexpr int32_t kVertices = 4 * kStreaks;
    static constexpr int32_t kIndices = 6 * kStreaks;
    // x, y, z, a zero, u, v.
    static constexpr int32_t kFloatsPerVertex = 6;

    static void DeclareMessages(krMessageDeclarer<krRain>& messages)
    {
        messages.Handle<krRender, &krRain::Render>();
    }

    // Builds nothing without a video device; lit by that game's world.
    explicit krRain(krRunningGame& game);
    ~krRain() override;

    virtual void Render(const krRenderContext& render);

    static std::vector<float> BuildVertices();
    static std::vector<uint16_t> BuildIndices();

    krShader* GetShader() const { return shader_.get(); }
    krTexture* GetTexture() const { return texture_.Get(); }

private:
    krRunningGame& game_;
    // Released in the reverse of this order.
    krStaticGeometry geometry_;
    std::unique_ptr<krShader> shader_;
    krTextureRef texture_;
};
