#pragma once
// The level's sky: the mesh "Models\Sky.KRM" drawn around the camera at a
// fixed large scale, turned about the vertical axis. Its sky set folder
// supplies the mesh's textures, the flare direction ("Flare.TKS") and the
// car-lights marker ("CarLights.TKS"). A game's newest sky is its current one
// and takes the mesh of its sky before, so only the current sky draws. A game
// reset releases the sky through its scene. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/krRunningGame.h"

#include <cstdint>
#include <memory>
#include <span>

class krGameLayer;
class krMesh;
struct krGameLookups;

class krSky : public krMessageReceiver
{
    KR_CLASS(krSky, krMessageReceiver)
public:
    // Uniform scale of the sky mesh, as the product is taken in single precision.
    static constexpr float kScale = 300000.0f * 3.935945e-5f * 0.8f * 6.5f;
    // The flare file: tag, an ignored int32, then the direction's three floats.
    static constexpr int32_t kFlareFileSize = 19;

    static void DeclareMessages(krMessageDeclarer<krSky>& messages)
    {
        messages.Handle<krGameReset, &krSky::OnGameReset>();
        messages.Handle<krRender, &krSky::Render>();
    }

    // From now on the current sky of that game, lit by its world; the sky
    // it replaces lets go of its mesh.
    krSky(krRunningGame& game, krGameLayer* layer, float rotation, const krString& folder);
    ~krSky() override;

    // The most recently built sky of that game that still exists, as the
    // game's lookups hold it; null when none does or without a game.
    static krSky* GetCurrent(const krRunningGame& game);

    virtual void Destroy();
    virtual void Render(const krRenderContext& render);

    // The sky's world matrix for a camera at position: scale, turn, move.
    static krMatrix34 WorldMatrix(float rotation, const krVertex& position);
    // The direction of a flare file's bytes; false (direction untouched) when
    // they are too short for it or lack the tag.
    static bool ReadFlareFile(std::span<const uint8_t> bytes, krVertex& direction);

    krGameLayer* GetLayer() const { return layer_; }
    krMesh* GetMesh() const { return mesh_.get(); }
    float GetRotation() const { return rotation_; }
    const krString& GetFolder() const { return folder_; }
    bool HasFlare() const { return flareFlag_ != 0; }
    void EnableFlare() { flareFlag_ = 1; }
    bool HasCarLights() const { return carLights_ != 0; }
    bool IsReady() const { return ready_ != 0; }

    // Read by the lens flare; the game layer's flare commands turn and save it.
    krVertex flareDirection;

private:
    void OnGameReset();
    void LoadMesh(krRunningGame& game);
    void ReadFlare();

    // Its game's; null without a game.
    krGameLookups* slots_;
    krGameLayer* layer_;
    std::unique_ptr<krMesh> mesh_;
    float rotation_;
    krString folder_;
    uint8_t flareFlag_ = 0;
    uint8_t ready_ = 0;
    uint8_t carLights_ = 0;
};
