/*
 * Message handlers of the traffic manager. krTriggerPreCache builds the traffic. The trigger sets
 * active, except on a client, and every update, pre-render and render handler returns at once
 * until it is set.
 */
#include "game/missions/actions/krTrafficManager.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"

void krTrafficManager::DeclareMessages(krMessageDeclarer<krTrafficManager>& messages)
{
    messages.Handle<krTriggerPreCache, &krTrafficManager::OnTriggerPreCache>();
    messages.Handle<krSceneAdd, &krTrafficManager::OnSceneAdd>();
    messages.Handle<krSceneDel, &krTrafficManager::OnSceneDel>();
    messages.Handle<krTriggerMessage, &krTrafficManager::OnTriggerMessage>();
    messages.Handle<krUpdate, &krTrafficManager::OnUpdate>();
    messages.Handle<krPreRender, &krTrafficManager::OnPreRender>();
    messages.Handle<krRender, &krTrafficManager::OnRender>();
    messages.Handle<krCollision, &krTrafficManager::OnCollision>();
    messages.Handle<krContact, &krTrafficManager::OnContact>();
}

krTrafficManager::krTrafficManager() : traffic(*this, this) {}

void krTrafficManager::OnTriggerPreCache()
{
    traffic.PreCache();
}

void krTrafficManager::OnTriggerMessage()
{
    // On a client active stays 0, so OnUpdate, OnPreRender and OnRender all do nothing there.
    if (!Game().IsClient()) active = 1;
}

void krTrafficManager::OnUpdate(const krUpdateData& step)
{
    if (active) traffic.Update(step.stepTime);
}

void krTrafficManager::OnPreRender(const krRenderPhaseData&)
{
    if (!active) return;
    const krGamePlayers& game = Game();
    // One entry per player slot, in slot order, as the game reports it.
    std::vector<const krCamera*> cameras;
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
        cameras.push_back(game.GetPlayerCamera(slot));
    traffic.MarkVisible(cameras, Game().GetWorldParams());
}

void krTrafficManager::OnRender(const krRenderContext& pass)
{
    if (!active) return;
    const krGamePlayers& game = Game();
    // The last slot whose camera draws the pass.
    int32_t slot = -1;
    for (int32_t j = 0; j < game.GetPlayerSlotCount(); ++j)
        if (pass.camera && game.GetPlayerCamera(j) == pass.camera) slot = j;
    traffic.Draw(pass, slot);
}
