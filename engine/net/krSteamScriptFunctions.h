#pragma once
// The platform's global script functions: the user, friends, lobbies, lobby
// chat, statistics and achievements, and Steam_Send, which carries a script
// event to the session's peers. Each reads its arguments, makes its platform
// calls and returns the platform's answer; a platform call that fails prints
// one level-2 line and the script sees what it would have seen anyway. Steam
// ids travel as "ruvex.SteamID" values; statistics are floats.
#include "engine/core/base/krClassId.h"

#include <cstdint>
#include <span>
#include <vector>

struct lua_State;
class krSteamLayer;
namespace lobby
{
class LobbyPlatform;
}

// The message Steam_Send builds, and the longest text one packet carries.
inline constexpr int32_t kSteamScriptMessageId = ComputeClassId("krSteamMessage");
inline constexpr size_t kSteamScriptTextLimit = 16376;

using krSteamAvatarFunction = int (*)(lua_State*);

// Registers the 37 functions in their fixed order. The avatar function comes
// from the layer that knows textures. Without a layer each call asks the
// active layer; a function that finds no platform returns nothing useful
// (empty text, 0, id 0) and does nothing.
void RegisterSteamScriptFunctions(lua_State* state, krSteamAvatarFunction avatar,
                                  krSteamLayer* layer = nullptr);

// The platform that the calling function was registered for; null when none.
lobby::LobbyPlatform* SteamPlatformOfCall(lua_State* state);

// A friend's small avatar as 32-bit pixels stored blue, green, red, alpha, when
// the platform has a picture of exactly width x height; empty otherwise.
std::vector<uint8_t> ReadSmallFriendAvatar(lobby::LobbyPlatform& platform, uint64_t user, uint32_t width,
                                           uint32_t height);
