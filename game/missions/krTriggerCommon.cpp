/*
 * Holds the firing machinery shared by mission nodes. FireTriggerLinks and
 * FireTriggerAlternateLinks first decide whether this peer may fire. SendInTwoPasses then delivers
 * the message inside a krTriggerFiringScope, non-delay nodes before delay nodes. SendToTriggerList
 * delivers any message in one pass without the role check. ReplicateTriggerFire packs the
 * instigator into four bytes for SendToPeers, which only the host sends;
 * DeclareTriggerDeliveryRules registers the matching four-byte rule once per process.
 */
#include "game/missions/krTriggerCommon.h"

#include "engine/core/scene/krScene.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krReplication.h"
#include "game/base/krRunningGame.h"
#include "game/base/wire/krWireBytes.h"
#include "game/missions/krTriggerMessages.h"
#include "game/missions/krTriggerNesting.h"

#include <array>

namespace krTriggerFiring
{
bool IsDelayNode(krMessageReceiver& entity)
{
    // A nonzero reply to the delay class's message marks a delay node; the one-byte payload
    // carries nothing.
    uint8_t unused = 0;
    return entity.HandleMessage(krTriggerDelay::ClassId, &unused, 1, 0, 0) != 0;
}

bool Send(krMessageReceiver& entity, int32_t messageId, int32_t instigator)
{
    // The handler gets a pointer to a local copy of the instigator.
    int32_t payload = instigator;
    return entity.HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0) != 0;
}

// The list is read afresh at every step: receivers may lengthen or shorten it.
// The delay question runs no code but a delay node's empty handler, so the
// entity it was asked of is the one that receives.
bool SendInTwoPasses(krScene* scene, int32_t messageId, int32_t instigator, const std::vector<int32_t>& ids,
                     int32_t nodeId)
{
    // An empty list, or a scope that is not entered, sends nothing and reports unhandled.
    if (ids.empty()) return false;
    const krTriggerFiringScope scope(scene, nodeId);
    if (!scope.Entered()) return false;
    bool handled = false;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        krMessageReceiver* entity = krScene::GetEntity(scene, ids[i]);
        if (entity && !IsDelayNode(*entity) && Send(*entity, messageId, instigator)) handled = true;
    }
    // Example: with ids {D, N}, where D is a delay node, N receives in the first pass and D in the
    // second; handled is true if either answered nonzero.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        krMessageReceiver* entity = krScene::GetEntity(scene, ids[i]);
        if (entity && IsDelayNode(*entity) && Send(*entity, messageId, instigator)) handled = true;
    }
    return handled;
}

bool RunsTheGame(const krRunningGame* context)
{
    return context && context->OwnsGame();
}
} // namespace krTriggerFiring

krRunningGame& krTriggerCommon::Game() const
{
    return context ? *context : NoRunningGame();
}

void SendToTriggerList(krScene* scene, const std::vector<int32_t>& ids, int32_t messageId, void* payload,
                       int32_t size, int32_t nodeId)
{
    if (ids.empty()) return;
    const krTriggerFiringScope scope(scene, nodeId);
    if (!scope.Entered()) return;
    for (size_t i = 0; i < ids.size(); ++i)
        if (krMessageReceiver* entity = krScene::GetEntity(scene, ids[i]))
            entity->HandleMessage(messageId, payload, size, 0, 0);
}

void DeclareTriggerDeliveryRules()
{
    // The static initialiser runs the lambda once, however many nodes are constructed.
    static const bool declared = []
    {
        // Minimum and maximum size are both the payload size, so the gate accepts exactly that
        // many bytes.
        constexpr int32_t size = int32_t(sizeof(krTriggerMessage::Payload));
        const krDeliveryRule rules[] = {
            {krTriggerMessage::ClassId, size, size, krDeliveryHostToClient, true},
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}

bool krTriggerCommon::FireTriggerLinks(krScene* scene, int32_t instigator, const std::vector<int32_t>& ids,
                                       bool force, int32_t nodeId) const
{
    // Inside a client script the firing is forced, so a client runs the links its scripts start.
    if (ClientScriptDepth(context) > 0) force = true;
    // Without force, only a peer whose context owns the game fires; a missing context counts as
    // not owning.
    if (!force && !krTriggerFiring::RunsTheGame(context)) return false;
    return krTriggerFiring::SendInTwoPasses(scene, krTriggerMessage::ClassId, instigator, ids, nodeId);
}

void krTriggerCommon::FireTriggerAlternateLinks(krScene* scene, int32_t instigator,
                                                const std::vector<int32_t>& ids, bool force,
                                                int32_t nodeId) const
{
    if (!force && !krTriggerFiring::RunsTheGame(context)) return;
    krTriggerFiring::SendInTwoPasses(scene, krTriggerAlternateMessage::ClassId, instigator, ids, nodeId);
}

int32_t ClientScriptDepth(const krRunningGame* game)
{
    return game ? game->GetClientScriptDepth() : 0;
}

void SendToPeers(const krRunningGame* game, int32_t nodeId, int32_t messageId,
                 std::span<const uint8_t> payload)
{
    // No game, a client, or a replay sends nothing.
    if (!game || !game->IsServer() || game->IsPlayingReplay()) return;
    game->Replication().Send(nodeId, messageId, payload, krAudience::Clients, krReliability::Reliable);
}

void krTriggerCommon::ReplicateTriggerFire(int32_t nodeId, int32_t instigator) const
{
    // Firings inside a client script stay local.
    if (ClientScriptDepth(context) > 0) return;
    std::array<uint8_t, 4> payload{};
    // The instigator travels as its 32-bit pattern, so a negative id survives the unsigned cast.
    PutWireU32(payload.data(), uint32_t(instigator));
    SendToPeers(context, nodeId, krTriggerMessage::ClassId, payload);
}
