/*
 * Asks a linked node for the entities it stands for with krGetTriggerTarget; TriggerTargetsOf
 * starts from an empty list and ignores whether the node answered.
 */
#include "game/missions/actions/krNodeTargets.h"

#include "engine/core/scene/krScene.h"
#include "game/car/krNewCar.h"

bool AskTriggerTargets(krScene* scene, int32_t id, krTriggerTargets& answer)
{
    krMessageReceiver* node = krScene::GetEntity(scene, id);
    // A zero reply counts as not handled.
    return node && krSendMessage<krGetTriggerTarget>(*node, answer) != 0;
}

krTriggerTargets TriggerTargetsOf(krScene* scene, int32_t id)
{
    krTriggerTargets answer;
    AskTriggerTargets(scene, id, answer);
    return answer;
}
