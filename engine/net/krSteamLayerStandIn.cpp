// Stand-in for the online platform until the network session is built: a
// platform with no user, no lobbies and no peers. It always starts, no packet
// ever arrives, and packets sent reach only the watcher. Delete when the real
// layer lands.
#include "engine/net/krSteamLayer.h"

#include <lua5.1/lua.hpp>
#include <utility>

krSteamLayer* activeSteamLayer = nullptr;

void krSteamLayer::InitSteam()
{
    activeSteamLayer = this;
}

void krSteamLayer::PumpP2PPackets() {}

namespace
{
int32_t callbackRuns = 0;
}

void SteamRunCallbacks()
{
    ++callbackRuns;
}

int32_t SteamCallbackRuns()
{
    return callbackRuns;
}

namespace
{
uint64_t standInUser = 0;

krSteamSendWatcher& SendWatcher()
{
    static krSteamSendWatcher watcher;
    return watcher;
}

krSteamAchievementWatcher& AchievementWatcher()
{
    static krSteamAchievementWatcher watcher;
    return watcher;
}

int SetAchievement(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    if (standInUser != 0 && AchievementWatcher()) AchievementWatcher()(name);
    return 0;
}
} // namespace

uint64_t GetLocalSteamID()
{
    return standInUser;
}

void SendP2PPacket(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (SendWatcher()) SendWatcher()(steamId, target, messageId, payload);
}

void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (SendWatcher()) SendWatcher()(0, target, messageId, payload);
}

void SetSteamStandInUser(uint64_t steamId)
{
    standInUser = steamId;
}

void SetSteamSendWatcher(krSteamSendWatcher watcher)
{
    SendWatcher() = std::move(watcher);
}

void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (SendWatcher()) SendWatcher()(1, target, messageId, payload);
}

void RegisterSteamScriptFunctions(lua_State* state)
{
    lua_register(state, "Steam_SetAchievement", &SetAchievement);
}

void SetSteamAchievementWatcher(krSteamAchievementWatcher watcher)
{
    AchievementWatcher() = std::move(watcher);
}
