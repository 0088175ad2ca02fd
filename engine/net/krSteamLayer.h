#pragma once
// The program's link to the online platform. It starts the platform that
// "LobbyBackend" names, turns the platform's lobby, friend and peer events
// into global script events, and carries engine messages between the peers of
// a Steam session as peer-to-peer packets: {int32 target entity id, int32
// message id} and the payload, at most 16,384 bytes, channel 0. Targets 0 and
// 1 address the session's root, others the entity of that id in the game
// scene. Every packet passes the delivery gate before any handler. Made once
// at start-up; activeSteamLayer is the way to it. The calls game code makes
// are virtual, so that tests can stand a recording layer in. Main thread only.
#include "engine/net/krSessionField.h"
#include "engine/net/krSteamSession.h"
#include "platform/lobby/LobbyPlatform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct krDeliveryRule;
class krScene;
struct lua_State;
class krSteamScripts;

class krSteamLayer
{
public:
    // The receive buffer; longer packets are dropped whole.
    static constexpr size_t kPacketLimit = 16384;
    static constexpr size_t kHeaderSize = lobby::kP2PHeaderBytes;
    static constexpr size_t kPayloadLimit = kPacketLimit - kHeaderSize;
    // A pass delivers at most this many packets; the rest wait for the next.
    static constexpr int32_t kPacketsPerPass = 1024;

    krSteamLayer();
    virtual ~krSteamLayer();
    krSteamLayer(const krSteamLayer&) = delete;
    krSteamLayer& operator=(const krSteamLayer&) = delete;

    // Starts the platform "LobbyBackend" names (the null one by default) and
    // becomes activeSteamLayer. A configured platform that cannot start ends
    // the program: the box "Steam not running" and exit code -1.
    void InitSteam(krSteamScripts* scripts);
    // Registers the twelve event handlers and the script type, then starts
    // the platform; false when it cannot start. Does not touch
    // activeSteamLayer (several layers may run in one test).
    bool Start(std::unique_ptr<lobby::LobbyPlatform> platform, krSteamScripts* scripts);

    // Delivers the packets that wait, at most kPacketsPerPass.
    void PumpP2PPackets();
    // Lets the platform raise its pending events as script events.
    virtual void RunCallbacks();

    // The platform's user; 0 without a platform.
    virtual uint64_t GetLocalSteamID() const;
    // One reliable packet to one peer.
    virtual void SendP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                               uint64_t steamId);
    // A client sends to the host; the host to every other player, and to
    // itself too for targets 0 and 1.
    virtual void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
    // As the broadcast, but the host sends without delivery guarantee and
    // never to itself.
    virtual void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId,
                                              std::span<const uint8_t> payload);

    // The session the layer asks; null falls back to the program's.
    void SetSession(krSteamSession* session) { session_ = session; }
    lobby::LobbyPlatform* GetPlatform() const { return platform_.get(); }
    // Packets the gate dropped so far.
    int64_t GetDroppedPackets() const { return droppedPackets_; }

    // An argument of a script event: a Steam id or a number.
    struct EventArgument;

    // Who packets come from as the session sees it, for the gate.
    struct GateSides
    {
        uint64_t host = 0;
        bool onHost = false;
        std::span<const uint64_t> players;
    };

private:
    // The session's ids as the layer last read them.
    struct SessionIds
    {
        const krSteamSession* session = nullptr;
        uint32_t changes = 0;
        uint64_t local = 0;
        std::vector<uint64_t> players;
        // The host, whether it is the local user, and the players.
        GateSides sides;
        krScene* gameScene = nullptr;
        // The players but the host, in the same order.
        std::vector<uint64_t> guests;
    };

    krSteamSession* Session() const;
    // Read again when the session does not count its changes, is another
    // than last time, or a counted field changed since.
    const SessionIds& IdsOf(krSteamSession& session)
    {
        if (session.CountsIdChanges() && &session == ids_.session && SessionIdChanges() == ids_.changes)
            return ids_;
        return ReadIds(session);
    }
    // Kept out of line, so that the check above stays inside every caller.
    [[gnu::noinline]] const SessionIds& ReadIds(krSteamSession& session);
    void RegisterHandlers();
    // Inside the pump's loop, which is its only caller.
    [[gnu::always_inline]] inline void Deliver(size_t length, uint64_t sender, std::span<uint8_t> bytes);
    // The gate's row of the message; null when it has none. Keeps it, with
    // what it lets through, for the packets after.
    const krDeliveryRule* RuleOf(int32_t messageId);
    // Rare, so kept out of the way of the delivery that calls it.
    [[gnu::cold, gnu::noinline]] void Drop(const char* reason, uint64_t sender, int32_t messageId,
                                           size_t length);
    // A packet too long for the buffer or too short for its header.
    [[gnu::cold, gnu::noinline]] void DropMisfit(uint64_t sender, size_t length);
    // A packet the gate refuses, dropped with the reason.
    [[gnu::cold, gnu::noinline]] void DropRefused(const GateSides& sides, uint64_t sender, int32_t target,
                                                  int32_t messageId, size_t length);
    // To the host from a client; from the host to every other player, and to
    // itself too when asked.
    void Broadcast(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                   lobby::SendType hostType, bool toHostToo);
    // The packet in send_; empty (with a console line) when the payload is too long.
    std::span<const uint8_t> Frame(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
    void Send(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload,
              lobby::SendType type);
    void RaiseEvent(const char* name, std::initializer_list<EventArgument> arguments);
    void RaiseLine(const char* format, int32_t number);

    std::unique_ptr<lobby::LobbyPlatform> platform_;
    krSteamScripts* scripts_ = nullptr;
    krSteamSession* session_ = nullptr;
    SessionIds ids_;
    // What every packet reads, kept ahead of the buffers.
    int64_t droppedPackets_ = 0;
    int32_t droppedThisPass_ = 0;
    bool pumping_ = false;
    const krDeliveryRule* keptRule_ = nullptr;
    int32_t keptRuleId_ = 0;
    uint32_t keptRulesVersion_ = 0;
    // What the kept row lets through: payload sizes from keptMinSize_ on,
    // keptSizeSpan_ more at most, the directions of its mask (none for no row
    // or one that does not travel over Steam).
    size_t keptMinSize_ = 0;
    size_t keptSizeSpan_ = 0;
    uint8_t keptDirections_ = 0;
    // The packets of a pass are taken this many at a time.
    std::array<lobby::PacketInPlace, 64> batch_{};
    std::array<uint8_t, kPacketLimit> receive_{};
    // Packets are built here, never on the stack.
    std::array<uint8_t, kPacketLimit> send_{};
};

// Null until a layer has started the platform; never cleared.
extern krSteamLayer* activeSteamLayer;

// The calls game code makes on the active layer; without one they do nothing
// (and the local id is 0).
void SteamRunCallbacks();
uint64_t GetLocalSteamID();
void SendP2PPacket(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload);
void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
