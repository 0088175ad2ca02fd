#pragma once
// The program's link to the online platform: it starts the platform, and each
// pass of the main loop hands the peer-to-peer packets waiting for this peer to
// the network code. The layer is made once at start-up and lives to the end of
// the process; activeSteamLayer is the way to it. Until the network session is
// built, krSteamLayerStandIn.cpp stands in for it: no user (id 0), no peer, no
// packet; what is sent only reaches the send watcher.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

struct lua_State;

class krSteamLayer
{
public:
    // Starts the platform; once it runs, this layer becomes activeSteamLayer.
    void InitSteam();
    // Delivers every packet that waits.
    void PumpP2PPackets();
};

// Null until a layer has started the platform; never cleared.
extern krSteamLayer* activeSteamLayer;

// Lets the platform run its pending callbacks; the game calls it once a frame.
void SteamRunCallbacks();
// How often SteamRunCallbacks ran (the stand-in's count, for tests).
int32_t SteamCallbackRuns();

// The local user's Steam id; 0 when there is none.
uint64_t GetLocalSteamID();
// A packet to one peer, or to every player of the session: the header {target
// entity id, message id} and the payload.
void SendP2PPacket(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload);
void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
// The same without delivery guarantee (state that the next packet replaces).
void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
// The platform's script functions: "Steam_SetAchievement" (name), which does
// nothing without a platform user.
void RegisterSteamScriptFunctions(lua_State* state);

// Stand-in hooks for tests: the user the platform reports, and a watcher that
// hears every packet sent (steamId 0 for a broadcast, 1 for an unreliable one).
// An empty watcher (the default) hears nothing; the achievement watcher hears
// each achievement set for the platform user.
void SetSteamStandInUser(uint64_t steamId);
using krSteamSendWatcher =
    std::function<void(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload)>;
void SetSteamSendWatcher(krSteamSendWatcher watcher);
using krSteamAchievementWatcher = std::function<void(std::string_view name)>;
void SetSteamAchievementWatcher(krSteamAchievementWatcher watcher);
