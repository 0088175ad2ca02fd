/*
 * Two implementations of the replication link. krLobbyLink turns each send into Steam-layer
 * peer-to-peer packets addressed by 64-bit user ids. krDirectLink routes each send through a
 * networked scene's connections, keyed by a pair of 32-bit connection numbers. Both resolve their
 * targets at each call rather than at construction: the lobby link falls back to the active layer
 * and the program's session when it holds none, and the direct link does nothing while no scene is
 * bound. Knows decides, for each link, whether an incoming sender pair belongs to the session.
 */
#include "engine/net/krSessionLinks.h"

#include "engine/net/krNetConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamSession.h"

// Looked up at every send, so a link made before InitSteam still finds the layer once one is
// active.
krSteamLayer* krLobbyLink::Layer() const
{
    return layer_ ? layer_ : activeSteamLayer;
}

const krSteamSession* krLobbyLink::Session() const
{
    return session_ ? session_ : GetProgramSteamSession();
}

// Sent reliably to this user's own id, taken from the session when there is one, else from the
// layer; true means only that a layer took the packet, since the send reports nothing back.
bool krLobbyLink::ToSelf(int32_t target, int32_t messageId, std::span<const uint8_t> bytes)
{
    krSteamLayer* layer = Layer();
    if (!layer) return false;
    const krSteamSession* session = Session();
    layer->SendP2PPacket(target, messageId, bytes,
                         session ? session->GetLocalSteamId() : layer->GetLocalSteamID());
    return true;
}

void krLobbyLink::ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                              krReliability)
{
    krSteamLayer* layer = Layer();
    if (!layer) return;
    // To the host the session names; else as the layer's own session has it.
    const krSteamSession* session = Session();
    // Both branches send reliably, whatever reliability was asked for.
    if (session && session->GetHostSteamId() != 0)
        layer->SendP2PPacket(target, messageId, bytes, session->GetHostSteamId());
    else
        layer->BroadcastP2PPacket(target, messageId, bytes);
}

void krLobbyLink::ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                            krReliability reliability, const krSender&)
{
    krSteamLayer* layer = Layer();
    if (!layer) return;
    // The except sender is not consulted: the layer picks recipients from its session, and only
    // the unreliable path always leaves the host itself out.
    if (reliability == krReliability::Unreliable)
        layer->BroadcastP2PPacketUnreliable(target, messageId, bytes);
    else
        layer->BroadcastP2PPacket(target, messageId, bytes);
}

void krLobbyLink::ToPeer(const krSender& peer, int32_t target, int32_t messageId,
                         std::span<const uint8_t> bytes, krReliability)
{
    // Reliable whatever was asked; without a layer the packet is dropped silently.
    if (krSteamLayer* layer = Layer()) layer->SendP2PPacket(target, messageId, bytes, peer.Id());
}

bool krLobbyLink::Knows(int32_t connection1, int32_t connection2) const
{
    // Accepted before any session lookup, so it holds even with no session at all.
    if (connection1 == 0 && connection2 == 0) return true;
    // A session that lists no players leaves it to the layer, which checks
    // every sender against its own session before delivering.
    const krSteamSession* session = Session();
    if (!session || session->GetPlayerCount() == 0) return true;
    // The pair is rebuilt into the 64-bit user id it was split from, connection1 as the low half
    // and connection2 as the high; for example (5, 1) gives 4294967301. Each half goes through
    // uint32_t first, so a negative connection1 cannot sign-extend into the high bits.
    const uint64_t id = uint64_t(uint32_t(connection1)) | uint64_t(uint32_t(connection2)) << 32;
    // Linear scan over the session's players, asked afresh on each call.
    for (size_t i = 0; i < session->GetPlayerCount(); ++i)
        if (session->GetPlayerSteamId(i) == id) return true;
    return false;
}

void krDirectLink::ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                               krReliability)
{
    // A client's connection carries everything to its server in order.
    if (auto* client = dynamic_cast<krNetClientScene*>(scene_)) client->Send(target, messageId, bytes);
}

void krDirectLink::ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                             krReliability reliability, const krSender& except)
{
    krNetConnectionManager* manager = scene_ ? scene_->GetConnectionManager() : nullptr;
    // Only a server scene broadcasts; a client scene, an unbound link or a scene without a
    // connection manager sends nothing.
    if (!manager || dynamic_cast<krNetClientScene*>(scene_)) return;
    // Any value other than Reliable is sent unreliably.
    const bool reliable = reliability == krReliability::Reliable;
    // The zero pair: every connection.
    if (!except.IsRemote())
    {
        if (reliable)
            scene_->SendReliable(0, 0, target, messageId, bytes);
        else
            scene_->SendUnreliable(0, 0, target, messageId, bytes);
        return;
    }
    // With a remote sender to leave out, each connection is addressed on its own, so the one
    // matching both halves of that sender's pair can be skipped.
    for (const auto& connection : manager->GetConnections())
    {
        if (except.IsRemote() && connection->pair[0] == except.connection1 &&
            connection->pair[1] == except.connection2)
            continue;
        if (reliable)
            scene_->SendReliable(connection->pair[0], connection->pair[1], target, messageId, bytes);
        else
            scene_->SendUnreliable(connection->pair[0], connection->pair[1], target, messageId, bytes);
    }
}

namespace
{
// Linear search for a connection with exactly this pair; a null manager gives false, so callers
// need no separate check.
bool HasConnection(const krNetConnectionManager* manager, int32_t connection1, int32_t connection2)
{
    if (!manager) return false;
    for (const auto& connection : manager->GetConnections())
        if (connection->pair[0] == connection1 && connection->pair[1] == connection2) return true;
    return false;
}
} // namespace

void krDirectLink::ToPeer(const krSender& peer, int32_t target, int32_t messageId,
                          std::span<const uint8_t> bytes, krReliability reliability)
{
    if (auto* client = dynamic_cast<krNetClientScene*>(scene_))
    {
        // A client reaches only its server, known to it as id 0; any other peer is dropped, and
        // the reliability argument is not used.
        if (peer.Id() == 0) client->Send(target, messageId, bytes);
        return;
    }
    // Connections bound apart from the scene take precedence over the scene's own manager.
    krNetConnectionManager* manager = server_ ? server_ : scene_ ? scene_->GetConnectionManager() : nullptr;
    // Checking first guarantees that FindConnection below finds a connection; an unknown peer is
    // dropped silently.
    if (!HasConnection(manager, peer.connection1, peer.connection2)) return;
    if (reliability == krReliability::Reliable)
        manager->SendReliable(target, messageId, bytes, peer.connection1, peer.connection2);
    else
        manager->SendUnreliable(target, messageId, bytes, peer.connection1, peer.connection2);
    // Flushed at once, so the message leaves without waiting for the connection's next flush.
    manager->FindConnection(peer.connection1, peer.connection2).Flush();
}

bool krDirectLink::Knows(int32_t connection1, int32_t connection2) const
{
    // A client knows nothing but its server's zero pair.
    if (dynamic_cast<krNetClientScene*>(scene_)) return connection1 == 0 && connection2 == 0;
    // A server checks its scene's connections first, then those bound apart from it; a match in
    // either suffices.
    return (scene_ && HasConnection(scene_->GetConnectionManager(), connection1, connection2)) ||
           HasConnection(server_, connection1, connection2);
}
