/*
 * Shared by the enable and disable nodes: a disabled node does nothing, and otherwise the firing
 * is replicated before any link receives the message.
 */
#include "game/missions/logic/krSwitchLinks.h"

#include "game/missions/krTrigger.h"

void SwitchTriggerLinks(krTrigger& node, int32_t messageId, int32_t instigator)
{
    if (!node.enabled) return;
    node.ReplicateTriggerFire(node.GetEntityId(), instigator);
    uint8_t unused = 0;
    SendToTriggerList(node.GetOwnerScene(), node.links, messageId, &unused, 1, node.GetEntityId());
}
