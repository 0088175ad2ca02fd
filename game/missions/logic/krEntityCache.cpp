/*
 * Implements the collection node. Firings append the instigator's targets up to the cap. Target
 * questions copy out the whole list, resets clear it and the full flag, and removal messages drop
 * one occurrence of a removed entity.
 */
#include "game/missions/logic/krEntityCache.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"

#include <algorithm>

void krEntityCache::DeclareMessages(krMessageDeclarer<krEntityCache>& messages)
{
    messages.Handle<krGetTriggerTarget, &krEntityCache::GetTriggerTarget>();
    messages.Handle<krTriggerReset, &krEntityCache::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krEntityCache::OnTriggerMessage>();
    messages.Handle<krRemoveEntityMessage, &krEntityCache::OnRemove>();
}

void krEntityCache::GetTriggerTarget(krTriggerTargets& request)
{
    // Replaces whatever the record held, so an empty cache answers with an empty list.
    request = entities;
}

void krEntityCache::OnTriggerReset()
{
    entities.clear();
    reportedFull_ = false;
}

void krEntityCache::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    Collect(instigator);
    // Fires even when the instigator is gone and nothing was added.
    Fire(false);
}

void krEntityCache::Collect(int32_t instigator)
{
    krMessageReceiver* source = krScene::GetEntity(GetOwnerScene(), instigator);
    if (!source) return;
    krTriggerTargets collected;
    krSendMessage<krGetTriggerTarget>(*source, collected);
    // entities never grows past kMaxEntities, so this cannot wrap. Example: with 65530 kept and 10
    // collected, room is 6, so only the first 6 are appended and the full line is printed once.
    const size_t room = kMaxEntities - entities.size();
    if (collected.size() > room && !reportedFull_)
    {
        krConsoleHub::Printf("^1Entity cache %d is full", GetEntityId());
        reportedFull_ = true;
    }
    entities.insert(entities.end(), collected.begin(),
                    collected.begin() + std::ptrdiff_t(std::min(room, collected.size())));
}

void krEntityCache::OnRemoveEntity(int32_t entityId)
{
    const auto found = std::find(entities.begin(), entities.end(), entityId);
    if (found != entities.end()) entities.erase(found);
}

void krEntityCache::OnRemove(const krEntityIdData& removed)
{
    OnRemoveEntity(removed.entity);
}
