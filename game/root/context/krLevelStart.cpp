/*
 * Starts a loaded level for the game context. The old player slots give up at most one camera,
 * which is reused by the first new slot. Each local player then gets a slot, and when this machine
 * owns the game every mission root receives a trigger. Optional debug foliage and the script's
 * PrepareScript follow. Time is reset last, and one fixed first update runs.
 */
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/environment/krFoliage.h"
#include "game/missions/krTriggerMessages.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"

#include <memory>

namespace krLevelStart
{
// The first slot camera, detached from its scene for the new first slot; the
// other slot cameras are released and the slots emptied.
std::unique_ptr<krEntityCamera> TakeFirstCamera(std::vector<krPlayerSlot>& slots)
{
    // The first camera with an owner scene is taken out of it. Every later camera, and any camera
    // without a scene, is released.
    std::unique_ptr<krEntityCamera> kept;
    for (krPlayerSlot& slot : slots)
    {
        if (!slot.camera) continue;
        krScene* scene = slot.camera->GetOwnerScene();
        if (kept || !scene)
        {
            slot.camera->Release(true);
            continue;
        }
        slot.camera->ForgetTarget();
        kept = scene->TakeEntity(slot.camera, false);
    }
    slots.clear();
    return kept;
}

krEntityCamera* NewPlayerCamera(krGameLayer& layer, std::unique_ptr<krEntityCamera>& kept)
{
    // Moving kept out means only the first call reuses it; later calls create fresh active
    // cameras.
    std::unique_ptr<krEntityCamera> camera = std::move(kept);
    if (!camera)
    {
        camera = std::make_unique<krEntityCamera>(&layer);
        camera->SetActive(true);
    }
    krEntityCamera* added = camera.get();
    // Returns null when the layer has no scene or the scene refuses the camera.
    return layer.Scene && layer.Scene->AddEntity(std::move(camera)) ? added : nullptr;
}

// "Maps\World.KRW" gives "Foliage\World.XML".
krString DebugFoliageFile(const krString& worldFile)
{
    const int32_t length = worldFile.Length();
    // Strips five leading and four trailing units: "Maps\World.KRW" (14 units) keeps 5 units from
    // index 5, giving "World". Names under 9 units give an empty name.
    const krString name = length < 9 ? krString() : worldFile.Substring({5, length - 9});
    return krString::Format(u"Foliage\\%ls.XML", name);
}

constexpr float kFirstUpdate = 1.0f / 60.0f;
} // namespace krLevelStart

void krGameContext::LoadFoliageAndMenuScript(std::vector<int32_t> rootIds)
{
    // With no roots or no layer, nothing changes and the old slots stay.
    if (rootIds.empty() || !gameLayer) return;
    krGameLayer& layer = *gameLayer;

    std::unique_ptr<krEntityCamera> kept = krLevelStart::TakeFirstCamera(layer.PlayerSlots);
    for (krPlayerSetup& setup : playerSetups)
    {
        // AI players and those with noSlot set get no slot; in multiplayer only the local player
        // gets one. localSlot is the index of the new slot.
        if (setup.ai || setup.noSlot != 0) continue;
        if (!IsSinglePlayer() && setup.playerId != localPlayerId) continue;
        setup.localSlot = int32_t(layer.PlayerSlots.size());
        krPlayerSlot slot;
        slot.camera = krLevelStart::NewPlayerCamera(layer, kept);
        layer.PlayerSlots.push_back(slot);
    }
    // No local player took it: it goes with kept.

    if (OwnsGame() && layer.Scene)
    {
        // Nodes that the mission deletes while it starts stay until every root has fired.
        layer.Scene->BeginIteration();
        // Ids that no longer resolve are skipped; each trigger has instigator 0.
        for (const int32_t id : rootIds)
            if (krMessageReceiver* root = krScene::GetEntity(layer.Scene, id))
            {
                int32_t instigator = 0;
                krSendMessage<krTriggerMessage>(*root, instigator);
            }
        layer.Scene->EndIteration();
    }

    if (Services().Settings().Get(u"DebugFoliage").GetInt(0) != 0)
    {
        const krString foliageFile = krLevelStart::DebugFoliageFile(layer.WorldFile);
        if (FileExists(foliageFile))
        {
            std::unique_ptr<krFoliage> foliage =
                krFoliage::LoadDescription(MissionContext(), &layer, layer.WorldParams, foliageFile);
            // The foliage goes to the context's scene, not to layer.Scene.
            if (foliage) GetScene()->AddEntity(std::move(foliage));
        }
    }

    krLuaHost* host = Services().ScriptHost();
    // Menu missions (names ending in Menu.krScript) do not run PrepareScript.
    if (!layer.MissionName.EndsWithW(u"Menu.krScript") && host) host->RunUtf8(0, "PrepareScript()");

    layer.World->speedMultiplier = 1;
    engine_.SetTimeFactor(1.0f);
    // One fixed step of a sixtieth of a second, at normal speed.
    layer.Update(krLevelStart::kFirstUpdate);
    if (IsSinglePlayer()) engine_.RestartFrameTimer();
}
