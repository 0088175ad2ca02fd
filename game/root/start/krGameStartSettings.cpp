// StartSPGame and StartMPGame: a game from the settings table the menus build.
// Every check that raises a script error runs before anything is changed, so a
// refused table leaves the game as it was.
#include "engine/app/lua/krLua.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/wire/krCarSetupFields.h"
#include "game/menus/krCarSetup.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/start/krGameStartCommands.h"

#include <charconv>

namespace
{
// Stack index of the settings table, the commands' first argument.
constexpr int kSettings = 1;

int32_t IntField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    // lua_tointeger gives 0 for a missing field or one it cannot convert.
    const auto value = int32_t(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return value;
}

float FloatField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    const auto value = float(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return value;
}

bool BoolField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    // Only nil and false read as false; 0 reads as true.
    const bool value = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return value;
}

krString StringField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    // lua_tostring converts numbers to text and yields null for other types, which gives an empty
    // string.
    const char* text = lua_tostring(state, -1);
    krString value = text ? krString::FromUtf8(text) : krString();
    lua_pop(state, 1);
    return value;
}

uint64_t IdField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    // A value that is not a Steam id reads as 0.
    const uint64_t id = ToSteamId(state, -1).value_or(0);
    lua_pop(state, 1);
    return id;
}

// Raises the argument error unless the field holds a Steam id value.
void CheckIdField(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    const bool valid = ToSteamId(state, -1).has_value();
    lua_pop(state, 1);
    if (!valid)
        luaL_argerror(state, kSettings, lua_pushfstring(state, "\"%s\" must be a ruvex.SteamID", key));
}

// Pushes the list under the key and gives how many of its first count entries
// are tables; fewer than asked for gives a line.
int32_t PushEntries(lua_State* state, const char* command, const char* listKey, const char* countKey)
{
    // Example: AICount 3 with an AI list of two tables returns 2 and prints the line; a list that
    // is not a table returns 0.
    const int32_t count = IntField(state, kSettings, countKey);
    // The pushed value stays on the stack for the caller to index and pop, even when it is not a
    // table.
    lua_getfield(state, kSettings, listKey);
    int32_t present = 0;
    if (lua_istable(state, -1))
        for (; present < count; ++present)
        {
            lua_rawgeti(state, -1, present + 1);
            const bool entry = lua_istable(state, -1);
            lua_pop(state, 1);
            if (!entry) break;
        }
    // A count of zero or below returns 0 with no line.
    if (present < count)
        krConsoleHub::PrintfLevel1("^1%S: \"%S\" is %d but \"%S\" holds %d entries^7", command, countKey,
                                   count, listKey, present);
    return present;
}

krGameRoot* SettingsRoot(lua_State* state, const char* command, bool needsLayer)
{
    krGameRoot* root = krGameHouse::RootOf(state);
    // needsLayer separates the two messages: no root, or a root without a running layer.
    if (!root || (needsLayer && !root->gameLayer))
    {
        krConsoleHub::PrintfLevel1("^1%S: no game %S^7", command,
                                   root ? "layer is running" : "has been created");
        return nullptr;
    }
    return root;
}

// Game type to damage multiplier, and the physics speed as "PhysicsStep" with
// two decimals whatever the locale.
void ApplyGameSettings(lua_State* state, krGameRoot& root)
{
    const int32_t gameType = IntField(state, kSettings, "GameType");
    const int32_t lapCount = IntField(state, kSettings, "LapCount");
    const float physicsSpeed = FloatField(state, kSettings, "PhysicsSpeed");
    const bool boostHealing = BoolField(state, kSettings, "BoostHealing");
    const float damageMultiplier = FloatField(state, kSettings, "DamageMultiplier");

    char text[64];
    // to_chars ignores the locale: 1.5 becomes "1.50".
    const auto written = std::to_chars(text, text + sizeof(text), physicsSpeed, std::chars_format::fixed, 2);
    root.Services().Settings().Set(krString(u"PhysicsStep"),
                                   krString::FromUtf8Bytes(text, size_t(written.ptr - text)));

    root.gameOptions.gameType = gameType;
    // Called after gameType is stored in the options it receives.
    CurrentGameType(root.Services().Settings(), &root.gameOptions);
    root.gameOptions.boostHealing = boostHealing;
    root.gameOptions.damageMultiplier = damageMultiplier;
    root.lapCount = lapCount;
}

// The player fields every record gets from its table.
krPlayerSetup& AppendPlayer(lua_State* state, int table, krGameRoot& root, int32_t slot, bool ai)
{
    // The returned reference holds only until the next append, which may reallocate playerSetups.
    krPlayerSetup& setup = root.playerSetups.emplace_back(DefaultPlayerSetup());
    setup.slotIndex = slot;
    setup.ai = ai;
    setup.name = StringField(state, table, "Name");
    setup.car = StringField(state, table, "Car");
    setup.carSetup = MakeCarSetupBlock(false);
    SetCarSetupSkin(setup.carSetup, IntField(state, table, "Skin"));
    SetCarSetupTuning(setup.carSetup, StringField(state, table, "Tuning"));
    setup.character = StringField(state, table, "Character");
    return setup;
}

void StartTrack(lua_State* state, krGameRoot& root)
{
    const krString track = StringField(state, kSettings, "Track");
    // "oval" starts "Scripts\oval.krScript".
    root.StartLevel(krString::Format(u"Scripts\\%ls.krScript", track), true, true, true);
}
} // namespace

int StartSPGame(lua_State* state)
{
    // Both checks raise before the root is touched.
    luaL_checktype(state, kSettings, LUA_TTABLE);
    CheckIdField(state, kSettings, "ID");
    krGameRoot* root = SettingsRoot(state, "StartSPGame", false);
    if (!root) return 0;
    ApplyGameSettings(state, *root);
    root->playerSetups.clear();
    // The local player is slot 0 and takes the table's own ID.
    AppendPlayer(state, kSettings, *root, 0, false).playerId = IdField(state, kSettings, "ID");

    const int32_t aiCount = PushEntries(state, "StartSPGame", "AI", "AICount");
    // Absolute index of the AI list, since each entry pushed above it moves the top.
    const int aiList = lua_gettop(state);
    for (int32_t i = 1; i <= aiCount; ++i)
    {
        lua_rawgeti(state, aiList, i);
        // AI drivers take slots 1 to aiCount, after the player.
        krPlayerSetup& driver = AppendPlayer(state, lua_gettop(state), *root, i, true);
        // Index -1 is the entry just pushed.
        driver.factors[krPlayerSetup::kDifficulty] = FloatField(state, -1, "Difficulty");
        lua_pop(state, 1);
        // Read from the AI list table itself, after the entry is popped, so every driver gets the
        // same HPMult.
        driver.factors[krPlayerSetup::kHitPointMultiplier] = FloatField(state, aiList, "HPMult");
    }
    // Pops the list that PushEntries left.
    lua_pop(state, 1);
    StartTrack(state, *root);
    return 0;
}

int StartMPGame(lua_State* state)
{
    luaL_checktype(state, kSettings, LUA_TTABLE);
    CheckIdField(state, kSettings, "Server");
    // Checked in a loop of its own before SettingsRoot, so a bad ID in any entry refuses the
    // table.
    const int32_t playerCount = PushEntries(state, "StartMPGame", "Players", "PlayerCount");
    const int players = lua_gettop(state);
    for (int32_t i = 1; i <= playerCount; ++i)
    {
        lua_rawgeti(state, players, i);
        CheckIdField(state, lua_gettop(state), "ID");
        lua_pop(state, 1);
    }
    // Multiplayer needs a running game layer, since its world file is cleared below.
    krGameRoot* root = SettingsRoot(state, "StartMPGame", true);
    if (!root) return 0;

    ApplyGameSettings(state, *root);
    root->hostId = IdField(state, kSettings, "Server");
    root->localPlayerId = GetLocalSteamID();
    root->playerSetups.clear();
    for (int32_t i = 1; i <= playerCount; ++i)
    {
        lua_rawgeti(state, players, i);
        const int entry = lua_gettop(state);
        // Players take slots 0 onward in list order: entry 1 is slot 0.
        AppendPlayer(state, entry, *root, i - 1, false).playerId = IdField(state, entry, "ID");
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    root->gameLayer->WorldFile = krString();
    StartTrack(state, *root);
    return 0;
}
