#pragma once
// The sun's lens flare: five additive sprites on the line from the sun's point
// on the screen through the screen's centre, drawn per local player with a
// strength that fades in while that player's sun is in the view and a test
// mesh drawn at the sun passed some pixels, and fades out otherwise. The sky
// that asks for a flare makes it; the flare releases itself on a game reset.
//
// Each player slot has its own occlusion query, made at its first test, so a
// result lands under the slot that began it. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krOcclusionQuery.h"
#include "engine/video/krTexture.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krEntityMessages.h"

#include <array>
#include <cstdint>
#include <memory>

class krCamera;
class krMesh;
class krRunningGame;
class krSky;

class krLensFlare : public krMessageReceiver
{
    KR_CLASS(krLensFlare, krMessageReceiver)
public:
    static constexpr int32_t kSlots = 32;
    // The render groups of the test and of the drawing.
    static constexpr int32_t kTestGroup = 5;
    static constexpr int32_t kDrawGroup = 28;
    static constexpr float kFadeIn = 10.0f;
    static constexpr float kFadeOut = 5.0f;
    // How far behind a frustum plane the sun may lie and still count as in view.
    static constexpr float kFrustumMargin = -10.0f;

    static void DeclareMessages(krMessageDeclarer<krLensFlare>& messages)
    {
        messages.Handle<krGameReset, &krLensFlare::OnGameReset>();
        messages.Handle<krUpdate, &krLensFlare::OnUpdate>();
        messages.Handle<krRender, &krLensFlare::Render>();
    }

    // game: maps render cameras to player slots; null, in no game, no camera
    // is a player's.
    explicit krLensFlare(krRunningGame* game);
    ~krLensFlare() override;

    virtual void OnGameReset();
    virtual void OnUpdate(const krUpdateData& step);
    virtual void Render(const krRenderContext& render);
    // A query's answer for the slot that began it; other slots are ignored.
    void OnQueryResult(bool nothingVisible, int32_t slot);

    // The slot's query; null before its first test.
    krOcclusionQuery* GetQuery(int32_t slot) const;

    std::array<float, kSlots> fade{};
    std::array<bool, kSlots> inView{};
    std::array<bool, kSlots> occluded{};
    float flareScale = 1.0f;
    int32_t occlusionStyle = 0;

private:
    class SlotQuery;

    // The camera's player slot, or -1.
    int32_t SlotOf(const krCamera* camera) const;
    // The current sky of its game.
    krSky* CurrentSky() const;
    // Its game, or one that answers as no game does.
    krRunningGame& Game() const { return game_ ? *game_ : NoRunningGame(); }
    void Test(const krRenderContext& render, int32_t slot);
    void Draw(const krRenderContext& render, int32_t slot);

    krRunningGame* game_;
    std::array<krTextureRef, 5> textures_;
    std::unique_ptr<krMesh> testMesh_;
    std::array<std::unique_ptr<SlotQuery>, kSlots> queries_;
};
