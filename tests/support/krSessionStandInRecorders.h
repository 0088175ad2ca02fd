#pragma once
// Recorders of what a game session sends while the recorder lives: packets
// over Steam (through a recording layer), calls on the direct connections,
// menus opened on the global menu and game-start wiring. Each line of text is
// "<call> <numbers>" as its stand-in tells it. Header-only.
#include "engine/core/console/krConsoleHub.h"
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

// The menus opened on the global menu, as "OpenMenu <file>": tests have no
// global menu, so each open leaves its console line.
class SessionCallRecorder : StandInRecorder
{
public:
    SessionCallRecorder() { krConsoleHub::Global()->AddSink(&sink_); }
    ~SessionCallRecorder() { krConsoleHub::Global()->RemoveSink(&sink_); }

    class Sink : public krConsoleSink
    {
    public:
        explicit Sink(std::vector<std::string>& calls) : calls_(calls) {}
        void Output(const krString& text) override
        {
            constexpr std::string_view prefix = "Menu: no menu to open ", suffix = " on";
            const std::string line = text.ToUtf8();
            if (line.starts_with(prefix) && line.ends_with(suffix))
                calls_.push_back("OpenMenu " +
                                 line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
        }

    private:
        std::vector<std::string>& calls_;
    };

    std::vector<std::string> calls;

private:
    Sink sink_{calls};
};
