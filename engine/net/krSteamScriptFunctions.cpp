/*
 * Exposes the platform's user, friend, lobby, chat and statistics calls as Lua globals.
 * RegisterSteamScriptFunctions pushes each function as a C closure whose single upvalue is the
 * layer it was given, which may be null. At call time SteamLayerOfCall reads that upvalue and
 * falls back to activeSteamLayer, and SteamPlatformOfCall takes that layer's platform. Most
 * functions check their arguments first, so a bad argument raises a Lua error before any platform
 * call. They then go through WithPlatform, WithStats or an Answer helper, which push a neutral
 * value or nothing when no platform is found. A platform call that reports failure is only
 * printed, never raised to the script.
 */
#include "engine/net/krSteamScriptFunctions.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <lua5.1/lua.hpp>
#include <string>

namespace
{
// What the platform's chat entries are read into.
constexpr size_t kSteamChatEntryBuffer = 1024;

// Reads upvalue 1, set by RegisterSteamScriptFunctions to the layer given there.
krSteamLayer* SteamLayerOfCall(lua_State* state)
{
    auto* layer = static_cast<krSteamLayer*>(lua_touserdata(state, lua_upvalueindex(1)));
    // A null upvalue means the function was registered without a layer, so the layer active at the
    // moment of the call is used, not the one active at registration.
    return layer ? layer : activeSteamLayer;
}

// Truncated towards zero and held within the 32-bit range (NaN gives 0).
int32_t SteamIntegerPart(double value)
{
    // Only NaN compares unequal to itself. Clamping NaN would pass it through, and converting NaN
    // to int32_t is undefined, so it is caught first.
    if (!(value == value)) return 0;
    // Clamping before the cast keeps the conversion defined: 3.9 gives 3, -3.9 gives -3, and 1e12
    // gives 2147483647. Both bounds are exact as doubles.
    return int32_t(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

uint64_t CheckSteamIdArgument(lua_State* state, int index)
{
    // An empty optional means the argument is not a Steam id value.
    const std::optional<uint64_t> id = ToSteamId(state, index);
    // luaL_typerror raises a Lua error and does not return, so a caller never sees the 0 from
    // value_or in that case.
    if (!id) luaL_typerror(state, index, kSteamIdTypeName);
    return id.value_or(0);
}

int32_t CheckSteamInteger(lua_State* state, int index)
{
    // luaL_checknumber raises an error for an argument that is neither a number nor a numeric
    // string; 2.7 then gives 2.
    return SteamIntegerPart(luaL_checknumber(state, index));
}

// A number read without a check: any other value counts as 0.
double SteamNumberArgument(lua_State* state, int index)
{
    // Unlike the checked reads, a numeric string such as "5" gives 0 here, since only a value of
    // type number counts.
    return lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index) : 0.0;
}

std::string_view CheckSteamText(lua_State* state, int index)
{
    // The view points into Lua's own string storage and stays valid while the argument stays on
    // the stack, that is, for the rest of the call; the length keeps embedded zero bytes.
    size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return {text, length};
}

// The script contract stays as it is; only the console hears of the failure.
void ReportSteamFailure(bool succeeded, const char* call)
{
    // Succeeded calls print nothing; the script's result is the same either way.
    if (!succeeded) krConsoleHub::PrintfLevel2("^3Steam: %S failed^7", call);
}

// Runs the body with the platform; without one the call does nothing.
template <class Body> int WithPlatform(lua_State* state, Body body)
{
    // The body's return value is the number of Lua results. Every body here returns 0, so with or
    // without a platform the script gets no results.
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    return platform ? body(*platform) : 0;
}

// As WithPlatform, for the statistics functions, which need the platform's
// statistics interface.
template <class Body> int WithStats(lua_State* state, Body body)
{
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    // A platform without the statistics interface is treated like no platform: nothing is called
    // and nothing is printed.
    if (platform && platform->HasStats()) return body(*platform);
    return 0;
}

// The getters: the platform's answer, or id 0, empty text or 0 without one.
template <class Get> int AnswerSteamId(lua_State* state, Get get)
{
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    // Exactly one result is always pushed, so a script can test the id against 0 instead of nil.
    PushSteamId(state, platform ? get(*platform) : 0);
    return 1;
}

template <class Get> int AnswerSteamText(lua_State* state, Get get)
{
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    // The platform's text is held in a std::string and copied onto the Lua stack with its exact
    // length, so embedded zeros survive.
    const std::string text = platform ? get(*platform) : std::string();
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

template <class Get> int AnswerSteamNumber(lua_State* state, Get get)
{
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    // Pushes 0 when there is no platform, so count loops run zero times.
    lua_pushnumber(state, platform ? get(*platform) : 0);
    return 1;
}

int SteamOverlay(lua_State* state)
{
    const std::string_view dialog = CheckSteamText(state, 1);
    // The comma operator runs the call and yields 0, so the script gets no results whatever the
    // platform returns.
    return WithPlatform(state, [&](lobby::LobbyPlatform& p) { return p.ActivateGameOverlay(dialog), 0; });
}

int SteamGetSteamId(lua_State* state)
{
    return AnswerSteamId(state, [&](lobby::LobbyPlatform& p) { return p.GetSteamID(); });
}

int SteamSetName(lua_State* state)
{
    const std::string_view name = CheckSteamText(state, 1);
    return WithPlatform(state, [&](lobby::LobbyPlatform& p) { return p.SetPersonaName(name), 0; });
}

int SteamGetName(lua_State* state)
{
    return AnswerSteamText(state, [&](lobby::LobbyPlatform& p) { return p.GetPersonaName(); });
}

int SteamGetUserName(lua_State* state)
{
    const uint64_t user = CheckSteamIdArgument(state, 1);
    return AnswerSteamText(state, [&](lobby::LobbyPlatform& p) { return p.GetFriendPersonaName(user); });
}

int SteamGetFriendCount(lua_State* state)
{
    return AnswerSteamNumber(state, [&](lobby::LobbyPlatform& p)
                             { return p.GetFriendCount(lobby::kRegularFriends); });
}

int SteamGetFriend(lua_State* state)
{
    // The index is truncated, so 1.5 asks for friend 1; no range is checked here.
    const int32_t index = CheckSteamInteger(state, 1);
    return AnswerSteamId(state, [&](lobby::LobbyPlatform& p)
                         { return p.GetFriendByIndex(index, lobby::kRegularFriends); });
}

int SteamCreateLobby(lua_State* state)
{
    // Both arguments are checked numbers, truncated to integers before the platform sees them.
    const int32_t type = CheckSteamInteger(state, 1);
    const int32_t maxMembers = CheckSteamInteger(state, 2);
    return WithPlatform(state, [&](lobby::LobbyPlatform& p) { return p.CreateLobby(type, maxMembers), 0; });
}

int SteamJoinLobby(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    return WithPlatform(state, [&](lobby::LobbyPlatform& p) { return p.JoinLobby(lobbyId), 0; });
}

int SteamLeaveLobby(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    return WithPlatform(state, [&](lobby::LobbyPlatform& p) { return p.LeaveLobby(lobbyId), 0; });
}

int SteamAddLobbyData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view key = CheckSteamText(state, 2);
    const std::string_view value = CheckSteamText(state, 3);
    return WithPlatform(state,
                        [&](lobby::LobbyPlatform& p) {
                            // A refused write prints "SetLobbyData failed" and still returns no
                            // results.
                            return ReportSteamFailure(p.SetLobbyData(lobbyId, key, value), "SetLobbyData"), 0;
                        });
}

int SteamDelLobbyData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view key = CheckSteamText(state, 2);
    return WithPlatform(state,
                        [&](lobby::LobbyPlatform& p) {
                            return ReportSteamFailure(p.DeleteLobbyData(lobbyId, key), "DeleteLobbyData"), 0;
                        });
}

int SteamGetLobbyData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view key = CheckSteamText(state, 2);
    return AnswerSteamText(state, [&](lobby::LobbyPlatform& p) { return p.GetLobbyData(lobbyId, key); });
}

int SteamGetLobbyPlayerCount(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    return AnswerSteamNumber(state, [&](lobby::LobbyPlatform& p) { return p.GetNumLobbyMembers(lobbyId); });
}

int SteamGetLobbyPlayer(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const int32_t index = CheckSteamInteger(state, 2);
    return AnswerSteamId(state,
                         [&](lobby::LobbyPlatform& p) { return p.GetLobbyMemberByIndex(lobbyId, index); });
}

int SteamAddPlayerData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view key = CheckSteamText(state, 2);
    const std::string_view value = CheckSteamText(state, 3);
    // No user is named here: the value set is whatever member entry the platform's call addresses
    // for this lobby and key.
    return WithPlatform(state, [&](lobby::LobbyPlatform& p)
                        { return p.SetLobbyMemberData(lobbyId, key, value), 0; });
}

// Member data is never deleted, only emptied.
int SteamDelPlayerData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view key = CheckSteamText(state, 2);
    // An empty value passed as {} stands in for deletion.
    return WithPlatform(state,
                        [&](lobby::LobbyPlatform& p) { return p.SetLobbyMemberData(lobbyId, key, {}), 0; });
}

int SteamGetPlayerData(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const uint64_t user = CheckSteamIdArgument(state, 2);
    const std::string_view key = CheckSteamText(state, 3);
    return AnswerSteamText(state,
                           [&](lobby::LobbyPlatform& p) { return p.GetLobbyMemberData(lobbyId, user, key); });
}

// The terminating zero byte travels with the text.
int SteamSendLobbyChatMessage(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const std::string_view text = CheckSteamText(state, 2);
    // Lua keeps a zero byte after every string, so reading one byte past the length is in bounds:
    // "hi" sends 3 bytes.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size() + 1);
    return WithPlatform(
        state, [&](lobby::LobbyPlatform& p)
        { return ReportSteamFailure(p.SendLobbyChatMsg(lobbyId, bytes), "SendLobbyChatMsg"), 0; });
}

// The entry's text ends at its first zero byte or where the bytes read end,
// whichever comes first.
int SteamGetLobbyChatMessage(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const int32_t entry = CheckSteamInteger(state, 2);
    // Zero-filled, so bytes the platform does not write end the text.
    std::array<uint8_t, kSteamChatEntryBuffer> buffer{};
    size_t count = 0;
    if (lobby::LobbyPlatform* platform = SteamPlatformOfCall(state))
    {
        uint64_t user = 0;
        // The platform's count is capped at 1024 so the find below stays inside the buffer; the
        // sender's id written into user is not passed on.
        count = std::min(platform->GetLobbyChatEntry(lobbyId, entry, user, buffer), buffer.size());
    }
    // With count 6 and bytes "hello" plus a zero, the end is at 5 and five bytes are pushed; with
    // no zero the whole count is pushed.
    const auto end = std::find(buffer.begin(), buffer.begin() + count, uint8_t(0));
    lua_pushlstring(state, reinterpret_cast<const char*>(buffer.data()), size_t(end - buffer.begin()));
    return 1;
}

int SteamInviteUser(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const uint64_t user = CheckSteamIdArgument(state, 2);
    return WithPlatform(
        state, [&](lobby::LobbyPlatform& p)
        { return ReportSteamFailure(p.InviteUserToLobby(lobbyId, user), "InviteUserToLobby"), 0; });
}

int SteamRequestLobbyList(lua_State* state)
{
    return WithPlatform(state, [](lobby::LobbyPlatform& p) { return p.RequestLobbyList(), 0; });
}

int SteamGetLobby(lua_State* state)
{
    const int32_t index = CheckSteamInteger(state, 1);
    return AnswerSteamId(state, [&](lobby::LobbyPlatform& p) { return p.GetLobbyByIndex(index); });
}

int SteamLobbyStartGame(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    const uint64_t server = CheckSteamIdArgument(state, 2);
    return WithPlatform(state, [&](lobby::LobbyPlatform& p)
                        { return p.SetLobbyGameServer(lobbyId, 0, 0, server), 0; });
}

int SteamSetLobbyJoinable(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    // Lua truth: only nil and false give false, so a missing argument means not joinable and 0
    // means joinable.
    const bool joinable = lua_toboolean(state, 2) != 0;
    return WithPlatform(
        state, [&](lobby::LobbyPlatform& p)
        { return ReportSteamFailure(p.SetLobbyJoinable(lobbyId, joinable), "SetLobbyJoinable"), 0; });
}

// Peers receive an event, never code: the text must stay within one packet,
// and the receiving root accepts only a call of its declared events.
int SteamSend(lua_State* state)
{
    // A missing or non-number target becomes 0; on the receiving side targets 0 and 1 go to the
    // session root, others to the game scene's entity of that number.
    const int32_t target = SteamIntegerPart(SteamNumberArgument(state, 1));
    const std::string_view text = CheckSteamText(state, 2);
    // luaL_error raises and does not return, so a text of 16377 bytes stops the script here and
    // nothing is sent.
    if (text.size() > kSteamScriptTextLimit)
        return luaL_error(state, "Steam_Send: text of %d bytes is longer than the %d a packet carries",
                          int(text.size()), int(kSteamScriptTextLimit));
    // With no layer the text is dropped without an error.
    if (krSteamLayer* layer = SteamLayerOfCall(state))
        layer->BroadcastP2PPacket(target, kSteamScriptMessageId,
                                  {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return 0;
}

int SteamGetLobbyOwner(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    return AnswerSteamId(state, [&](lobby::LobbyPlatform& p) { return p.GetLobbyOwner(lobbyId); });
}

int SteamSetAchievement(lua_State* state)
{
    const std::string_view name = CheckSteamText(state, 1);
    return WithStats(state,
                     [&](lobby::LobbyPlatform& p)
                     {
                         // StoreStats runs even when SetAchievement failed; each failure prints
                         // its own line.
                         ReportSteamFailure(p.SetAchievement(name), "SetAchievement");
                         ReportSteamFailure(p.StoreStats(), "StoreStats");
                         return 0;
                     });
}

int SteamResetAllStats(lua_State* state)
{
    // A missing argument resets the statistics alone.
    const bool achievementsToo = lua_toboolean(state, 1) != 0;
    return WithStats(state,
                     [&](lobby::LobbyPlatform& p)
                     {
                         ReportSteamFailure(p.ResetAllStats(achievementsToo), "ResetAllStats");
                         ReportSteamFailure(p.StoreStats(), "StoreStats");
                         return 0;
                     });
}

int SteamSetStat(lua_State* state)
{
    const std::string_view name = CheckSteamText(state, 1);
    // A non-number value sets the stat to 0; the double is narrowed to float.
    const float value = float(SteamNumberArgument(state, 2));
    return WithStats(state, [&](lobby::LobbyPlatform& p)
                     { return ReportSteamFailure(p.SetStat(name, value), "SetStat"), 0; });
}

// A stat that cannot be read counts as 0.
float ReadSteamStat(lobby::LobbyPlatform& platform, std::string_view name)
{
    float value = 0.0f;
    // Whatever GetStat left in value on failure is discarded for 0.
    if (!platform.GetStat(name, value))
    {
        ReportSteamFailure(false, "GetStat");
        value = 0.0f;
    }
    return value;
}

int SteamGetStat(lua_State* state)
{
    const std::string_view name = CheckSteamText(state, 1);
    lobby::LobbyPlatform* platform = SteamPlatformOfCall(state);
    // Without a platform or statistics 0 is pushed and nothing is printed.
    lua_pushnumber(state, platform && platform->HasStats() ? ReadSteamStat(*platform, name) : 0.0f);
    return 1;
}

int SteamStoreStats(lua_State* state)
{
    return WithStats(state, [](lobby::LobbyPlatform& p)
                     { return ReportSteamFailure(p.StoreStats(), "StoreStats"), 0; });
}

int ChangeSteamStat(lua_State* state, float sign)
{
    const std::string_view name = CheckSteamText(state, 1);
    const float amount = float(SteamNumberArgument(state, 2));
    return WithStats(state,
                     [&](lobby::LobbyPlatform& p)
                     {
                         // A stat of 10 with amount 3 becomes 13 for Inc and 7 for Dec; an
                         // unreadable stat counts as 0, so Inc sets 3. Unlike SetAchievement,
                         // nothing is stored here.
                         const float value = ReadSteamStat(p, name) + sign * amount;
                         return ReportSteamFailure(p.SetStat(name, value), "SetStat"), 0;
                     });
}

int SteamIncStat(lua_State* state)
{
    return ChangeSteamStat(state, 1.0f);
}

int SteamDecStat(lua_State* state)
{
    return ChangeSteamStat(state, -1.0f);
}

int SteamSetLobbyMemberLimit(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    // Unchecked: a missing or non-number limit becomes 0.
    const int32_t limit = SteamIntegerPart(SteamNumberArgument(state, 2));
    return WithPlatform(
        state, [&](lobby::LobbyPlatform& p)
        { return ReportSteamFailure(p.SetLobbyMemberLimit(lobbyId, limit), "SetLobbyMemberLimit"), 0; });
}

int SteamGetLobbyMemberLimit(lua_State* state)
{
    const uint64_t lobbyId = CheckSteamIdArgument(state, 1);
    return AnswerSteamNumber(state, [&](lobby::LobbyPlatform& p) { return p.GetLobbyMemberLimit(lobbyId); });
}

// Name and function of one global; the avatar function has the same pointer type as the rest.
struct SteamScriptFunction
{
    const char* name;
    krSteamAvatarFunction function;
};
} // namespace

void RegisterSteamScriptFunctions(lua_State* state, krSteamAvatarFunction avatar, krSteamLayer* layer)
{
    // Each name becomes a Lua global exactly as spelled; Lua names are case-sensitive, so scripts
    // must match the spelling.
    const SteamScriptFunction functions[] = {
        {"steam_overlay", &SteamOverlay},
        {"steam_getsteamid", &SteamGetSteamId},
        {"steam_setname", &SteamSetName},
        {"steam_getname", &SteamGetName},
        {"steam_getusername", &SteamGetUserName},
        {"steam_getfriendcount", &SteamGetFriendCount},
        {"steam_getfriend", &SteamGetFriend},
        {"steam_getsmallfriendavatar", avatar},
        {"steam_createlobby", &SteamCreateLobby},
        {"steam_joinlobby", &SteamJoinLobby},
        {"steam_leavelobby", &SteamLeaveLobby},
        {"steam_addlobbydata", &SteamAddLobbyData},
        {"steam_dellobbydata", &SteamDelLobbyData},
        {"steam_getlobbydata", &SteamGetLobbyData},
        {"steam_getlobbyplayercount", &SteamGetLobbyPlayerCount},
        {"steam_getlobbyplayer", &SteamGetLobbyPlayer},
        {"steam_addplayerdata", &SteamAddPlayerData},
        {"steam_delplayerdata", &SteamDelPlayerData},
        {"steam_getplayerdata", &SteamGetPlayerData},
        {"steam_sendlobbychatmessage", &SteamSendLobbyChatMessage},
        {"steam_getlobbychatmessage", &SteamGetLobbyChatMessage},
        {"steam_inviteuser", &SteamInviteUser},
        {"steam_requestlobbylist", &SteamRequestLobbyList},
        {"steam_getlobby", &SteamGetLobby},
        {"steam_lobbystartgame", &SteamLobbyStartGame},
        {"Steam_SetLobbyJoinable", &SteamSetLobbyJoinable},
        {"Steam_Send", &SteamSend},
        {"Steam_GetLobbyOwner", &SteamGetLobbyOwner},
        {"Steam_SetAchievement", &SteamSetAchievement},
        {"Steam_ResetAllStats", &SteamResetAllStats},
        {"Steam_SetStat", &SteamSetStat},
        {"Steam_GetStat", &SteamGetStat},
        {"Steam_StoreStats", &SteamStoreStats},
        {"Steam_IncStat", &SteamIncStat},
        {"Steam_DecStat", &SteamDecStat},
        {"Steam_SetLobbyMemberLimit", &SteamSetLobbyMemberLimit},
        {"Steam_GetLobbyMemberLimit", &SteamGetLobbyMemberLimit},
    };
    // Keeps the table at the 37 functions the header promises.
    static_assert(std::size(functions) == 37);
    for (const SteamScriptFunction& entry : functions)
    {
        // A null avatar function leaves steam_getsmallfriendavatar unregistered, and any existing
        // global of that name stays as it was.
        if (!entry.function) continue;
        // The layer rides along as light userdata, so no Lua object owns it; it must outlive the
        // state's use of these functions.
        lua_pushlightuserdata(state, layer);
        lua_pushcclosure(state, entry.function, 1);
        // lua_setglobal pops the closure, leaving the stack as it was before the loop.
        lua_setglobal(state, entry.name);
    }
}

lobby::LobbyPlatform* SteamPlatformOfCall(lua_State* state)
{
    krSteamLayer* layer = SteamLayerOfCall(state);
    // Null when neither the registered nor the active layer exists.
    return layer ? layer->GetPlatform() : nullptr;
}

std::vector<uint8_t> ReadSmallFriendAvatar(lobby::LobbyPlatform& platform, uint64_t user, uint32_t width,
                                           uint32_t height)
{
    const int32_t image = platform.GetSmallFriendAvatar(user);
    // -1: not loaded yet; 0: no picture.
    if (image == -1 || image == 0) return {};
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    // The picture must match the requested size exactly; capping each side at 4096 bounds the
    // buffer at 4096 x 4096 x 4, that is 67108864 bytes.
    if (!platform.GetImageSize(image, imageWidth, imageHeight) || imageWidth != width ||
        imageHeight != height || width == 0 || height == 0 || width > 4096 || height > 4096)
        return {};
    // Four bytes a pixel: 32 x 32 takes 4096 bytes.
    std::vector<uint8_t> pixels(size_t(width) * 4 * height, 0);
    if (!platform.GetImageRGBA(image, pixels))
    {
        // A failed copy returns empty rather than a half-filled picture.
        ReportSteamFailure(false, "GetImageRGBA");
        return {};
    }
    // Swapping bytes 0 and 2 of each pixel turns red, green, blue, alpha into blue, green, red,
    // alpha.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}
