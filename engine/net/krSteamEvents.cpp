/*
 * Bridges lobby-platform callbacks to script. RegisterHandlers registers one handler per platform
 * event, and each handler turns the event's fields into a call of a global script function.
 * RaiseEvent pushes the named global and its arguments, Steam ids as typed script values and
 * everything else as numbers, then hands the call to the script host. RaiseLine instead formats a
 * single number into a line of script text and runs it. Nothing is raised while no script state
 * exists.
 */
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamScripts.h"

#include <array>
#include <cstdio>
#include <lua5.1/lua.hpp>

// One script argument; isId picks which of id and number is pushed, and the other is left zeroed.
struct krSteamLayer::EventArgument
{
    bool isId;
    uint64_t id;
    double number;
};

namespace
{
krSteamLayer::EventArgument SteamIdArgument(uint64_t id)
{
    return {true, id, 0.0};
}

krSteamLayer::EventArgument NumberArgument(double number)
{
    return {false, 0, number};
}

// The chat-state bits in the order they are tested, with their events.
struct ChatStateEvent
{
    uint32_t bit;
    const char* name;
};
// Tested from the lowest bit up, and only the first set bit raises its event: for bits 6 (leave
// and disconnect), only Steam_UpdateLobby_UserLeave fires.
constexpr std::array<ChatStateEvent, 5> kChatStateEvents = {{
    {1, "Steam_UpdateLobby_UserEnter"},
    {2, "Steam_UpdateLobby_UserLeave"},
    {4, "Steam_UpdateLobby_UserDisconnect"},
    {8, "Steam_UpdateLobby_UserKick"},
    {16, "Steam_UpdateLobby_UserBan"},
}};
} // namespace

void krSteamLayer::RaiseEvent(const char* name, std::initializer_list<EventArgument> arguments)
{
    lua_State* state = scripts_ ? scripts_->GetState() : nullptr;
    if (!state) return;
    // Room for the function and every argument; if the stack cannot grow, the event is skipped
    // rather than pushed partly.
    if (!lua_checkstack(state, int(arguments.size()) + 1)) return;
    // The function goes below its arguments, as a Lua call needs; a script that defines no such
    // global leaves nil there.
    lua_getglobal(state, name);
    for (const EventArgument& argument : arguments)
    {
        if (argument.isId)
            PushSteamId(state, argument.id);
        else
            lua_pushnumber(state, argument.number);
    }
    scripts_->Call(int(arguments.size()));
}

void krSteamLayer::RaiseLine(const char* format, int32_t number)
{
    if (!scripts_) return;
    // Formatted on the stack: each format here is a short function name and one integer, so
    // "steam_onlobbylist(%d)" with 3 gives "steam_onlobbylist(3)".
    char line[64];
    const int length = std::snprintf(line, sizeof(line), format, number);
    // A formatting error, which gives a negative length, runs nothing.
    if (length > 0) scripts_->RunLine({line, size_t(length)});
}

void krSteamLayer::RegisterHandlers()
{
    using lobby::Event;
    // Adapts a captureless handler to the platform's callback by capturing this layer, so each
    // handler receives the layer it belongs to.
    const auto on = [this](lobby::EventId id, void (*handler)(krSteamLayer&, const Event&))
    { platform_->RegisterCallback(id, [this, handler](const Event& event) { handler(*this, event); }); };
    on(lobby::kLobbyCreated,
       [](krSteamLayer& layer, const Event& event)
       {
           // Success passes the new lobby's id; failure passes only the result code, as script
           // text.
           if (event.result == lobby::kResultOk)
               layer.RaiseEvent("steam_oncreatelobby", {SteamIdArgument(event.lobby)});
           else
               layer.RaiseLine("steam_onfailcreatelobby(%d)", event.result);
       });
    on(lobby::kLobbyEnter, [](krSteamLayer& layer, const Event& event)
       { layer.RaiseEvent("steam_onenterlobby", {SteamIdArgument(event.lobby)}); });
    on(lobby::kLobbyKicked,
       [](krSteamLayer& layer, const Event& event) {
           layer.RaiseEvent("steam_onleavelobby",
                            {SteamIdArgument(event.lobby), SteamIdArgument(event.user)});
       });
    on(lobby::kLobbyDataUpdate,
       [](krSteamLayer& layer, const Event& event)
       {
           // An update whose user is the lobby itself concerns the lobby's own data; any other
           // user means a member's data changed.
           if (event.user != event.lobby)
               layer.RaiseEvent("steam_onupdatelobbymember",
                                {SteamIdArgument(event.lobby), SteamIdArgument(event.user)});
           else
               layer.RaiseEvent("steam_onupdatelobby", {SteamIdArgument(event.lobby)});
       });
    on(lobby::kPersonaStateChange, [](krSteamLayer& layer, const Event& event)
       { layer.RaiseEvent("Steam_UpdateUser", {SteamIdArgument(event.user)}); });
    on(lobby::kGameLobbyJoinRequested, [](krSteamLayer& layer, const Event& event)
       { layer.RaiseEvent("steam_onjoinlobby", {SteamIdArgument(event.lobby)}); });
    on(lobby::kLobbyChatUpdate,
       [](krSteamLayer& layer, const Event& event)
       {
           for (const ChatStateEvent& state : kChatStateEvents)
           {
               if ((event.bits & state.bit) == 0) continue;
               layer.RaiseEvent(state.name, {SteamIdArgument(event.lobby), SteamIdArgument(event.user),
                                             SteamIdArgument(event.other)});
               return;
           }
       });
    on(lobby::kLobbyChatMsg,
       [](krSteamLayer& layer, const Event& event)
       {
           // The event's result field travels as a plain number after the lobby and sender ids.
           layer.RaiseEvent("steam_onlobbychat", {SteamIdArgument(event.lobby), SteamIdArgument(event.user),
                                                  NumberArgument(event.result)});
       });
    on(lobby::kLobbyMatchList, [](krSteamLayer& layer, const Event& event)
       { layer.RaiseLine("steam_onlobbylist(%d)", event.result); });
    on(lobby::kLobbyGameCreated,
       [](krSteamLayer& layer, const Event& event) {
           layer.RaiseEvent("steam_onlobbystart",
                            {SteamIdArgument(event.lobby), SteamIdArgument(event.other)});
       });
    on(lobby::kP2PSessionRequest, [](krSteamLayer& layer, const Event& event)
       { layer.RaiseEvent("steam_onclientconnect", {SteamIdArgument(event.user)}); });
    on(lobby::kP2PSessionConnectFail,
       [](krSteamLayer& layer, const Event& event)
       {
           // The failure code goes as a number after the peer's id.
           layer.RaiseEvent("steam_onclientconnectionlost",
                            {SteamIdArgument(event.user), NumberArgument(event.result)});
       });
}
