#pragma once
// The two transports of a session as the replication service uses them: a
// lobby's peer-to-peer packets through the Steam layer, and a direct
// session's connections through its networked scene.
#include "engine/net/krReplicationLink.h"

class krNetConnectionManager;
class krNetScene;
class krSteamLayer;
class krSteamSession;

class krLobbyLink : public krReplicationLink
{
public:
    // Null layer: the active one at each send; null session: the program's.
    // The session names the host, this user and the players.
    explicit krLobbyLink(krSteamLayer* layer = nullptr, krSteamSession* session = nullptr)
        : layer_(layer), session_(session)
    {
    }
    krSessionKind Kind() const override { return krSessionKind::Lobby; }
    // A client's records to its host, reliably.
    void ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                     krReliability reliability) override;
    // To every other player; the root's own records (targets 0 and 1) reach
    // the host too when reliable. The layer sends to all players at once, so
    // a relayed record goes back to its sender as well, who takes it as it
    // sent it.
    void ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                   krReliability reliability, const krSender& except) override;
    // To the user the sender names, reliably.
    void ToPeer(const krSender& peer, int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                krReliability reliability) override;
    // Through the platform's loopback, as from this user.
    bool ToSelf(int32_t target, int32_t messageId, std::span<const uint8_t> bytes) override;
    bool LoopsBack() const override { return true; }
    // The zero pair (a client's host; the host's own aggregate), or a player
    // of the session (any pair while the session lists none: the layer
    // checks senders against its own).
    bool Knows(int32_t connection1, int32_t connection2) const override;

private:
    krSteamLayer* Layer() const;
    const krSteamSession* Session() const;

    krSteamLayer* layer_;
    krSteamSession* session_;
};

class krDirectLink : public krReplicationLink
{
public:
    // The session's scene: a server's scene with its connections, or a
    // client's scene bound to its server. Null: nothing to send through.
    // The server's connections, when the session keeps them apart from its
    // scene, are known as well.
    void Bind(krNetScene* scene, krNetConnectionManager* server = nullptr)
    {
        scene_ = scene;
        server_ = server;
    }
    krSessionKind Kind() const override { return krSessionKind::Direct; }
    void ToAuthority(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                     krReliability reliability) override;
    void ToClients(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                   krReliability reliability, const krSender& except) override;
    // The sender's connection on a server, flushed; a client's server on a client.
    void ToPeer(const krSender& peer, int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                krReliability reliability) override;
    bool ToSelf(int32_t, int32_t, std::span<const uint8_t>) override { return false; }
    bool LoopsBack() const override { return false; }
    // A connection of the server, or on a client the zero pair of its server.
    bool Knows(int32_t connection1, int32_t connection2) const override;

private:
    krNetScene* scene_ = nullptr;
    krNetConnectionManager* server_ = nullptr;
};
