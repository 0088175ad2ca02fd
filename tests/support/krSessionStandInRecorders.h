#pragma once
// Recorders of what a game session's stand-ins are asked while the recorder
// lives: packets sent over Steam, calls on the direct connections, menus
// opened and game-start wiring. Each line of text is
// "<call> <numbers>" as its stand-in tells it. Header-only.
#include "engine/menu/krMenuStack.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/net/krSteamLayer.h"
#include "game/root/start/krGameStartCallsStandIn.h"
#include "tests/support/krStandInRecorders.h"

#include <string>
#include <string_view>
#include <vector>

// Packets sent over Steam, oldest first; steamId 0 for a broadcast.
class SteamSendRecorder : StandInRecorder
{
public:
    struct Packet
    {
        uint64_t steamId;
        int32_t target;
        int32_t messageId;
        std::vector<uint8_t> payload;
    };

    SteamSendRecorder()
    {
        SetSteamSendWatcher(
            [this](uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload) {
                packets.push_back({steamId, target, messageId, {payload.begin(), payload.end()}});
            });
    }
    ~SteamSendRecorder() { SetSteamSendWatcher(nullptr); }

    std::vector<Packet> packets;
};

// Lines of the direct-connection, menu and game-start stand-ins.
class SessionCallRecorder : StandInRecorder
{
public:
    SessionCallRecorder()
    {
        SetNetCallWatcher([this](std::string_view call) { calls.emplace_back(call); });
        SetOpenMenuWatcher([this](const krString& name) { calls.push_back("OpenMenu " + name.ToUtf8()); });
        SetGameStartCallWatcher([this](std::string_view call) { calls.emplace_back(call); });
    }
    ~SessionCallRecorder()
    {
        SetNetCallWatcher(nullptr);
        SetOpenMenuWatcher(nullptr);
        SetGameStartCallWatcher(nullptr);
    }

    std::vector<std::string> calls;
};
