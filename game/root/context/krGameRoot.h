#pragma once
// The one current game of the program: a game context that also is the
// session's own receiver. It decides the session mode (single player, Steam
// host or client, direct server or client), sends the client's ping and the
// host's load progress from its update, and answers the session messages and
// the physics relays that the world's entities send it. The program's game
// house owns it. Main thread only.
#include "engine/core/base/krTimer.h"
#include "engine/net/krNetSessionMessages.h"
#include "engine/net/krReplicatedReceiver.h"
#include "engine/net/krSteamSession.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/messages/krSessionMessages.h"
#include "game/root/context/krGameContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class krLuaHost;
class krPhysicsWorld;

class krGameRoot : public krGameContext, public krSteamSession, public krReplicatedReceiver<krGameRoot>
{
    KR_CLASS(krGameRoot, krGameContext)
public:
    static void DeclareMessages(krMessageDeclarer<krGameRoot>& messages);

    // Either connection may be null; a root with neither decides its mode by
    // the host Steam id alone.
    krGameRoot(std::unique_ptr<krNetConnectionManager> server, std::unique_ptr<krNetClientConnection> client,
               krEngine& engine);
    krGameRoot(std::unique_ptr<krNetConnectionManager> server, std::unique_ptr<krNetClientConnection> client);
    ~krGameRoot() override;

    // The root's frame update: the context's pending load, the Steam id, a
    // loaded client's ping and the host's progress broadcast.
    void ProcessPendingLoad(float dt) override;
    // The context's reset, then the ping and progress timers start over.
    void ReleaseReplay() override;
    void Update(float dt) { ProcessPendingLoad(dt); }
    void Reset() { ReleaseReplay(); }

    // The session modes the scripts ask for.
    bool IsMPClient() const { return IsClient(); }
    bool IsSPGame() const { return IsSinglePlayer(); }
    bool IsMPGame() const { return !IsSinglePlayer(); }
    bool IsSPOrServer() const { return OwnsGame(); }
    bool IsSteamMP() const { return hostId != 0; }
    // Back to a game of no session: the host id 0, nothing loaded yet.
    void ResetMPConnection();

    // What the Steam layer asks of the session; the game scene is the game
    // layer's, the session scene while a level runs.
    uint64_t GetLocalSteamId() const override { return localPlayerId; }
    uint64_t GetHostSteamId() const override { return hostId; }
    size_t GetPlayerCount() const override { return playerSetups.size(); }
    uint64_t GetPlayerSteamId(size_t index) const override { return playerSetups[index].playerId; }
    krMessageReceiver* GetSessionRoot() override { return this; }
    krScene* GetGameScene() override;

    // The replication service of the game the root runs.
    const krReplication& Replication() { return MissionContext().Replication(); }

    // The players' mean load progress as one byte, at most 249.
    uint8_t ProgressByte() const;

    // The information word of a direct server's broadcasts; a searching client
    // joins only a server that gives it.
    static constexpr int32_t kDirectProtocol = 0x52580001;
    // Records for the remote players a direct server takes, free until a
    // connection is bound to each; the loading screen waits for them. They
    // follow the server's own human records, before its AI drivers, and every
    // record's player index is its place.
    void AddRemoteRecords(int32_t count);

    // A negative value parks the progress broadcast.
    float progressTimer = 1.0f;
    float pingTimer = 0.0f;
    // The round-trip time moved half-way towards each measurement, seconds.
    float smoothedPing = 0.0f;
    // A measured round trip of t seconds: printed and folded into the
    // smoothed ping.
    void TakePingTime(float t);
    static constexpr float kParkedProgressTimer = -1e15f;

protected:
    virtual void OnGeometryAdd(const krGeometryMessageData& message);
    virtual void OnGeometryDel(const krGeometryMessageData& message);
    virtual void OnBodyInit(const krBodyInitData& message);
    // The session's records, each with who sent it.
    virtual void OnConfirm(const std::array<uint8_t, kConfirmSize>& record, const krSender& sender);
    virtual void OnProgress(const std::array<uint8_t, kProgressSize>& record, const krSender& sender);
    virtual void OnPing(const std::array<uint8_t, kPingSize>& record, const krSender& sender);
    virtual void OnAddPlayer(const std::array<uint8_t, kAddPlayerSize>& record, const krSender& sender);
    virtual void OnSteamMessage(std::span<const uint8_t> bytes, const krSender& sender);
    // The session's events, raised by this machine's transport: a connection
    // gone (the zero pair: a client's server); what a server broadcasts, or a
    // server a client heard of; whether to admit a connection; an admitted one.
    virtual void OnDisconnect(const krSender& gone);
    virtual void OnServerInfo(krServerInfo& info);
    virtual void OnFilterConnection(krConnectionFilter& filter);
    virtual void OnConnect(const krSender& connection);

private:
    void SendPing();
    // Every player record at progress 1.0 (or none at all).
    bool AllPlayersLoaded() const;
    void BroadcastProgress(uint8_t progress);
    // The first remote record no connection is bound to; null when none is free.
    krPlayerSetup* FreeRemoteRecord();
    // The confirmation and every record in the server's order, so that a
    // record's index is the same on every end.
    void WelcomeConnection(int32_t id);
    // The game layer's physics world; null (with a line) when there is none.
    krPhysicsWorld* RelayWorld(const char* message) const;

    krTimer pingClock_;
};

// The seven session functions for the scripts, and the root's rows of the
// network delivery gate; both once per program.
void RegisterGameRootScript(krLuaHost& host);
void DeclareGameRootDeliveryRules();
