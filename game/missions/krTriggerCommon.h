#pragma once
// The leading record of every mission node: the running game it belongs to and
// its box in the editor's graph, with the operations that fire a list of links
// and replicate a firing to the other peers. The serving peer (or a
// single-player game) runs the mission graph; a client runs only the actions
// of the nodes the host replicates, unless a node fires locally or a client
// script runs. Main thread only.
#include "game/base/krGameMember.h"

#include <cstdint>
#include <span>
#include <vector>

class krRunningGame;
class krScene;

// The one row of the network delivery gate that mission nodes have:
// krTriggerMessage, exactly its four bytes, from the host to the clients.
void DeclareTriggerDeliveryRules();

// Sends the message straight to each entity of ids that exists, in list order:
// not gated by the session role and not replicated, but under the nesting cap,
// with the scene held in iteration. nodeId names the sender.
void SendToTriggerList(krScene* scene, const std::vector<int32_t>& ids, int32_t messageId, void* payload,
                       int32_t size, int32_t nodeId);

// On the host of a multiplayer game, outside replays: the message and its
// payload to the node of that id on every other peer (the Steam broadcast in a
// Steam session, else every direct connection). Nothing elsewhere.
void SendToPeers(const krRunningGame* game, int32_t nodeId, int32_t messageId,
                 std::span<const uint8_t> payload);

// The game's client-script depth; 0 without a game.
int32_t ClientScriptDepth(const krRunningGame* game);

struct krTriggerCommon : krGameMember
{
    // The game whose session scene holds the node; null outside a running game
    // (the mission pre-read, plain scenes). Not owned.
    krRunningGame* context = nullptr;
    // Left, top, right and bottom of the node's box in the editor.
    int32_t editorRect[4] = {};

    // The game of context; without one, a game that answers as no game does.
    krRunningGame& Game() const override;

    // Sends krTriggerMessage with the instigator to each entity of ids that
    // exists, delay nodes after all others, in list order within each pass.
    // Only on the peer that runs the game, unless forced or a client script
    // runs. True when an entity handled it. nodeId names the sender when the
    // nesting cap stops it.
    bool FireTriggerLinks(krScene* scene, int32_t instigator, const std::vector<int32_t>& ids, bool force,
                          int32_t nodeId) const;
    // The same with krTriggerAlternateMessage; client scripts do not force it.
    void FireTriggerAlternateLinks(krScene* scene, int32_t instigator, const std::vector<int32_t>& ids,
                                   bool force, int32_t nodeId) const;
    // On the host of a multiplayer game, outside replays and client scripts:
    // sends the node its firing on every other peer.
    void ReplicateTriggerFire(int32_t nodeId, int32_t instigator) const;
};
