#include "game/missions/actions/krTrafficManager.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"

void krTrafficManager::DeclareMessages(krMessageDeclarer<krTrafficManager>& messages)
{
    messages.Handle<krTriggerPreCache, &krTrafficManager::OnTriggerPreCache>();
    messages.Handle<krSceneAdd, &krTrafficManager::OnSceneAdd>();
    messages.Handle<krSceneDel, &krTrafficManager::OnSceneDel>();
    messages.Handle<krTriggerMessage, &krTrafficManager::OnTriggerMessage>();
    messages.Handle<krUpdate, &krTrafficManager::OnUpdate>();
}

krTrafficManager::krTrafficManager() : traffic(this) {}

void krTrafficManager::OnTriggerPreCache()
{
    traffic.PreCache();
}

void krTrafficManager::OnTriggerMessage()
{
    if (!RunningGame().IsClient()) active = 1;
}

void krTrafficManager::OnUpdate(krUpdateData* step)
{
    if (active) traffic.Update(step->stepTime);
}
