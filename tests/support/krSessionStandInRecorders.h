#pragma once
// Recorders of what a game session sends while the recorder lives: packets
// over Steam (through a recording layer), calls on the direct connections,
// menus opened and game-start wiring. Each line of text is
// "<call> <numbers>" as its stand-in tells it. Header-only.
#include "engine/menu/krMenuStack.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "tests/support/krStandInRecorders.h"

#include <string>
#include <string_view>
#include <vector>

// The active Steam layer while the recorder lives: it records the packets
// game code sends, oldest first (steamId 0 for a broadcast, 1 for an
// unreliable one), reports localId as the platform's user and counts the
// callback runs. The layer active before comes back afterwards.
class SteamSendRecorder : public krSteamLayer
{
public:
    struct Packet
    {
        uint64_t steamId;
        int32_t target;
        int32_t messageId;
        std::vector<uint8_t> payload;
    };

    SteamSendRecorder() : previous_(activeSteamLayer) { activeSteamLayer = this; }
    ~SteamSendRecorder() override { activeSteamLayer = previous_; }

    void SendP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                       uint64_t steamId) override
    {
        packets.push_back({steamId, target, messageId, {payload.begin(), payload.end()}});
    }
    void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload) override
    {
        packets.push_back({0, target, messageId, {payload.begin(), payload.end()}});
    }
    void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId,
                                      std::span<const uint8_t> payload) override
    {
        packets.push_back({1, target, messageId, {payload.begin(), payload.end()}});
    }
    uint64_t GetLocalSteamID() const override { return localId; }
    void RunCallbacks() override { ++callbackRuns; }

    std::vector<Packet> packets;
    uint64_t localId = 0;
    int32_t callbackRuns = 0;

private:
    krSteamLayer* previous_;
};

// Lines of the menu stand-in.
class SessionCallRecorder : StandInRecorder
{
public:
    SessionCallRecorder()
    {
        SetOpenMenuWatcher([this](const krString& name) { calls.push_back("OpenMenu " + name.ToUtf8()); });
    }
    ~SessionCallRecorder() { SetOpenMenuWatcher(nullptr); }

    std::vector<std::string> calls;
};
