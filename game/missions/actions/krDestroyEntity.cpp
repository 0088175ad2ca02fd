#include "game/missions/actions/krDestroyEntity.h"

#include "engine/core/scene/krScene.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krTriggerNesting.h"

void krDestroyEntity::DeclareMessages(krMessageDeclarer<krDestroyEntity>& messages)
{
    messages.Handle<krTriggerMessage, &krDestroyEntity::OnTriggerMessage>();
}

void krDestroyEntity::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krScene* scene = GetOwnerScene();
    // Deletions wait for the end of the action, which may delete this node or
    // the one that fired it.
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    for (const int32_t link : std::vector<int32_t>(links))
    {
        krTriggerTargets answer;
        if (!AskTriggerTargets(scene, link, answer)) continue;
        for (const int32_t id : answer)
            krScene::DeleteEntityById(scene, id, false);
    }
}
