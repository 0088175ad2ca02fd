/*
 * Handles the messages that reach the game root. Geometry and body messages go to the game layer's
 * physics world. Disconnect, progress, ping and add-player records update the player setups and
 * the load state. Steam messages are parsed into calls on the script's SteamEvents table. A sender
 * id of 0 is the game server or this machine's own side, and it takes its own branch in the
 * disconnect, progress and ping handlers.
 */
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuStack.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamScriptFunctions.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/context/krSteamEventText.h"
#include "game/root/layer/krGameLayer.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

// Steam_Send builds what this root runs.
static_assert(kSteamScriptMessageId == krSteamMessage::ClassId);
// The text limit equals the largest message, so any text that Steam_Send accepts also passes the
// size check in OnSteamMessage.
static_assert(kSteamScriptTextLimit == size_t(kSteamMessageMaxSize));

namespace
{
// The echo goes to the root of the pinging machine.
constexpr int32_t kEchoTarget = 1;
// The global table that holds the script's event handlers, each keyed by event name.
constexpr char kSteamEventsTable[] = "SteamEvents";

// Pushes one parsed literal as the matching Lua value. Strings go in with their explicit length,
// so embedded zero bytes survive.
void PushEventValue(lua_State* state, const krSteamEventValue& value)
{
    switch (value.kind)
    {
    case krSteamEventValue::Nil:
        lua_pushnil(state);
        break;
    case krSteamEventValue::Boolean:
        lua_pushboolean(state, value.boolean);
        break;
    case krSteamEventValue::Number:
        lua_pushnumber(state, value.number);
        break;
    case krSteamEventValue::String:
        lua_pushlstring(state, value.text.data(), value.text.size());
        break;
    }
}

// Calls SteamEvents[name] with the literals; the table and its keys are the
// script's own, read without metamethods.
void CallSteamEvent(krLuaHost& host, const krSteamEvent& event)
{
    lua_State* state = host.GetState();
    if (!state) return;
    // The saved top lets every exit restore the stack to its entry height, whatever the lookups or
    // the call left behind.
    const int top = lua_gettop(state);
    // Reserves three slots for the table and its lookup plus one per argument; two arguments, for
    // example, reserve five.
    if (!lua_checkstack(state, int(event.arguments.size()) + 3))
    {
        krConsoleHub::PrintfLevel1("^1krSteamMessage: too many arguments for %S^7", event.name.c_str());
        return;
    }
    lua_pushstring(state, kSteamEventsTable);
    lua_rawget(state, LUA_GLOBALSINDEX);
    // When SteamEvents is no table, that value stays on top and fails the function check below, so
    // both cases share one message.
    if (lua_istable(state, -1))
    {
        lua_pushlstring(state, event.name.data(), event.name.size());
        lua_rawget(state, -2);
    }
    if (!lua_isfunction(state, -1))
    {
        krConsoleHub::PrintfLevel1("^1krSteamMessage: %S is no function of SteamEvents^7",
                                   event.name.c_str());
        lua_settop(state, top);
        return;
    }
    for (const krSteamEventValue& value : event.arguments)
        PushEventValue(state, value);
    // The function sits below its arguments. The call keeps no results, and the settop that
    // follows also removes the table.
    host.Call(int(event.arguments.size()), 0);
    lua_settop(state, top);
}
// A game without its server has nothing left to run: the script's
// "OnServerDisconnected", when it has one, decides how to leave it.
void CallServerDisconnected(krLuaHost& host)
{
    lua_State* state = host.GetState();
    if (!state) return;
    // The same stack discipline as CallSteamEvent: whatever the global lookup yields is popped
    // again.
    const int top = lua_gettop(state);
    lua_pushstring(state, "OnServerDisconnected");
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (lua_isfunction(state, -1)) host.Call(0, 0);
    lua_settop(state, top);
}
} // namespace

// Returns the game layer's physics world. Without one it prints the message's name and returns
// null, so the caller drops the message.
krPhysicsWorld* krGameRoot::RelayWorld(const char* message) const
{
    krPhysicsWorld* world = gameLayer ? gameLayer->PhysicsWorld : nullptr;
    if (!world) krConsoleHub::PrintfLevel1("^1%S: no game layer with a physics world^7", message);
    return world;
}

void krGameRoot::OnGeometryAdd(const krGeometryMessageData& message)
{
    if (krPhysicsWorld* world = RelayWorld("krGeometryAdd")) world->AddGeometry(message.geometry);
}

void krGameRoot::OnGeometryDel(const krGeometryMessageData& message)
{
    if (krPhysicsWorld* world = RelayWorld("krGeometryDel")) world->RemoveGeometry(message.geometry);
}

void krGameRoot::OnBodyInit(const krBodyInitData& message)
{
    // The body is created only when both a world and a body pointer exist; a null body is ignored
    // silently.
    if (krPhysicsWorld* world = RelayWorld("krBodyInit"))
        if (message.body) message.body->Create(world);
}

void krGameRoot::OnDisconnect(const krSender& gone)
{
    // Id 0 is the game server. Setting loadProgress to 1 ends any wait on the session's load, and
    // the script then chooses how to leave.
    if (gone.Id() == 0)
    {
        krConsoleHub::Printf("Received disconnect from game server");
        OpenMenu(krString(u"Server_Disconnected.krMenu"));
        // The menu that OpenMenu left current, if any, is made active.
        if (const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu) menu->active = true;
        loadProgress = 1.0f;
        if (krLuaHost* host = Services().ScriptHost()) CallServerDisconnected(*host);
        return;
    }
    krConsoleHub::Printf("Received disconnect from ID %d", gone.connection1);
    // Records are matched by playerId; an unknown id skips the record update but still reaches the
    // check at the end.
    const auto record = std::ranges::find(playerSetups, gone.Id(), &krPlayerSetup::playerId);
    if (record != playerSetups.end())
    {
        record->connected = false;
        // A full load value keeps AllPlayersLoaded from waiting on a player who has gone.
        record->loadProgress = 1.0f;
        // Nobody drives its car any more: the others race on without it. The
        // car knows its player; the records' car ids are the last player car's.
        std::vector<krMessageReceiver*> cars;
        // Cars are searched only when this machine owns the game; otherwise the list stays empty.
        if (krScene* scene = OwnsGame() ? GetGameScene() : nullptr)
            scene->FindAllEntitiesOfClass(cars, krNewCar::ClassId);
        for (krMessageReceiver* entity : cars)
            if (krNewCar* car = AsNewCar(entity); car && car->IsOwnPlayer(gone) && car->LeaveRace())
                krConsoleHub::Printf("Player %d left: car %d is out of the race", record->slotIndex,
                                     car->GetEntityId());
    }
    // none_of is also true for an empty record list, so a root with no records prints the message
    // too.
    if (!udpClient && std::ranges::none_of(playerSetups, &krPlayerSetup::connected))
        krConsoleHub::Printf("Marking game for destroyal");
}

void krGameRoot::OnConfirm(const std::array<uint8_t, kConfirmSize>& record, const krSender&)
{
    if (!udpClient)
    {
        krConsoleHub::PrintfLevel1("^1krConfirmMessage without a direct client connection dropped^7");
        return;
    }
    int32_t number = 0;
    // The first four bytes are the connection id, copied in this machine's byte order; memcpy
    // avoids an unaligned read.
    std::memcpy(&number, record.data(), sizeof(number));
    udpClient->connectionId = number;
    krConsoleHub::Printf("Connecting UDP port for %d", number);
    udpClient->OpenUnreliable(number);
}

void krGameRoot::OnProgress(const std::array<uint8_t, kProgressSize>& record, const krSender& sender)
{
    // The byte maps onto 0..1: 255 gives 1.0 and 128 gives about 0.50.
    const float progress = float(record[0]) / 255.0f;
    krConsoleHub::Printf("Received progress %.2f, RemoteID = %d", progress, sender.connection1);
    // This machine's own report, a client's host or the host's own aggregate.
    if (sender.Id() == 0)
    {
        // Once every player is done the host's own periodic mean (at most
        // 249/255) would take its completion back until the final 255.
        if (IsServer() && progressTimer >= 0.0f && AllPlayersLoaded()) return;
        loadProgress = progress;
        krConsoleHub::Printf("Setting local progress to %.2f", progress);
        return;
    }
    // While progressTimer is negative, reports from other machines are ignored.
    if (progressTimer < 0.0f) return;
    for (krPlayerSetup& setup : playerSetups)
        if (setup.playerId == sender.Id()) setup.loadProgress = progress;
    // Becomes 1 only when every record holds exactly 1.0, which only a 255 report or a disconnect
    // sets; 254/255 is still short.
    if (AllPlayersLoaded()) loadProgress = 1.0f;
}

// Uses an exact comparison with 1.0; an empty record list counts as loaded.
bool krGameRoot::AllPlayersLoaded() const
{
    return std::ranges::all_of(playerSetups,
                               [](const krPlayerSetup& setup) { return setup.loadProgress == 1.0f; });
}

void krGameRoot::TakePingTime(float t)
{
    krConsoleHub::Printf("Ping = %.2fms", t * 1000.0f);
    // Moves the smoothed value halfway toward each sample: 40 ms smoothed and an 80 ms sample give
    // 60 ms.
    smoothedPing += (t - smoothedPing) * 0.5f;
}

void krGameRoot::OnPing(const std::array<uint8_t, kPingSize>& record, const krSender& sender)
{
    if (!IsServer())
    {
        // On a client, the echo's arrival closes the round trip that pingClock_ timed.
        TakePingTime(pingClock_.Lap());
        return;
    }
    // The echo goes back to the one machine that asked, at once.
    if (sender.Id() == 0) return;
    // The record is returned unchanged and reliably.
    Replication().SendTo(sender, kEchoTarget, krPingMessage::ClassId, record, krReliability::Reliable);
}

void krGameRoot::OnAddPlayer(const std::array<uint8_t, kAddPlayerSize>& record, const krSender&)
{
    // The record holds char16_t name units from byte 0, the slot index at byte 128 and the AI flag
    // at byte 132. Copying into locals avoids unaligned reads.
    const uint8_t* bytes = record.data();
    char16_t name[kAddPlayerNameUnits];
    std::memcpy(name, bytes, sizeof(name));
    const char16_t* end = std::find(name, name + kAddPlayerNameUnits, u'\0');
    if (end == name + kAddPlayerNameUnits)
    {
        krConsoleHub::PrintfLevel1("^1krAddPlayerMessage with an unterminated name dropped^7");
        return;
    }
    // Each message adds a new record from the defaults, so a repeated message gives a duplicate
    // record.
    krPlayerSetup& added = playerSetups.emplace_back(DefaultPlayerSetup());
    added.name = krString(std::u16string_view(name, size_t(end - name)));
    std::memcpy(&added.slotIndex, bytes + 128, sizeof(added.slotIndex));
    added.ai = bytes[132] != 0;
}

void krGameRoot::OnSteamMessage(std::span<const uint8_t> bytes, const krSender&)
{
    // Empty messages and those longer than the maximum size are dropped before any parsing.
    if (bytes.empty() || bytes.size() > size_t(kSteamMessageMaxSize))
    {
        krConsoleHub::PrintfLevel1("^1krSteamMessage of %d bytes dropped^7", int32_t(bytes.size()));
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Lua's precompiled chunks begin with the escape byte, so any text holding one is refused.
    if (text.find('\x1b') != std::string_view::npos)
    {
        krConsoleHub::PrintfLevel1("^1krSteamMessage holding compiled script dropped^7");
        return;
    }
    const std::optional<krSteamEvent> event = ParseSteamEvent(text);
    if (!event)
    {
        krConsoleHub::PrintfLevel1("^1krSteamMessage that is no event call dropped^7");
        return;
    }
    // Without a script host, the parsed event is discarded silently.
    if (krLuaHost* host = Services().ScriptHost()) CallSteamEvent(*host, *event);
}
