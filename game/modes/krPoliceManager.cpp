/*
 * Tracks police attention and a mission-fail timer for the running game, driven by Lua commands
 * and by the game menu's update. Attention raised by script spawns police units in steps through
 * "triggertarget" lines. Units reported nearby fill the fail timer, more slowly the faster the
 * slot-0 player's car moves. When the timer passes its maximum, "MissionFailed" is triggered. One
 * manager per game is loaded through LoadPoliceManager, which must run before the commands can
 * find it. Each load adds units and resets attention and the timer.
 */
#include "game/modes/krPoliceManager.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/menu/krMenuFunc.h"
#include "game/ai/krFastLength.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/krScriptGame.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Each Load adds this many fresh units, so a manager loaded twice has six.
constexpr size_t kUnitsPerLoad = 3;

// The spawn thresholds: above each level, as long as fewer units than the
// count beside it are in play.
constexpr struct
{
    float level;
    // Example: attention 7 with none spawned spawns at the 3 step (0 < 1), then at the 6 step (1 <
    // 2). 9.9 is not passed, so two units spawn.
    size_t below;
} kSpawnSteps[] = {{3.0f, 1}, {6.0f, 2}, {9.9f, 3}};

void RunMissionLine(krLuaHost* host, const char* format, int32_t unit)
{
    if (host) host->Runf(0, format, unit);
}

void Spawn(krLuaHost* host, std::vector<krPoliceUnit>& units)
{
    const auto free =
        std::find_if(units.begin(), units.end(), [](const krPoliceUnit& unit) { return !unit.spawned; });
    // When every unit is already out, nothing spawns and no script line runs.
    if (free == units.end()) return;
    free->spawned = 1;
    free->nearby = 0;
    // The unit's index in the list becomes the number in the trigger name.
    RunMissionLine(host, "triggertarget('SpawnPolice%i')", int32_t(free - units.begin()));
}

void Remove(krLuaHost* host, std::vector<krPoliceUnit>& units, size_t index)
{
    // The script is told only about a spawned unit, but the unit is cleared either way.
    if (units[index].spawned) RunMissionLine(host, "triggertarget('RemovePolice%i')", int32_t(index));
    units[index] = {};
}

int PoliceAttentionIncrease(lua_State* state)
{
    // The arguments are checked, but with no manager loaded for the game the command has no
    // effect.
    const float amount = CheckScriptFloat(state, 1);
    if (krPoliceManager* manager = FindPoliceManager(state)) manager->IncreaseAttention(amount);
    return 0;
}

int PoliceNearby(lua_State* state)
{
    const int32_t unit = CheckScriptInt(state, 1);
    // Any nonzero number counts as nearby.
    const bool nearby = CheckScriptFloat(state, 2) != 0.0f;
    if (krPoliceManager* manager = FindPoliceManager(state)) manager->SetNearby(unit, nearby);
    return 0;
}

int PoliceReset(lua_State* state)
{
    const int32_t unit = CheckScriptInt(state, 1);
    if (krPoliceManager* manager = FindPoliceManager(state)) manager->Reset(unit);
    return 0;
}

constexpr krScriptCommand kPoliceCommands[] = {
    {"policeattentionincrease", &PoliceAttentionIncrease},
    {"policenearby", &PoliceNearby},
    {"policereset", &PoliceReset},
};

// The speed of the human player's car of slot 0; nothing without one.
bool PlayerSpeed(const krGamePlayers& game, float& speed)
{
    krMessageReceiver* driver = game.GetPlayerDriver(0);
    // Only a human driver in slot 0 counts. Otherwise speedFactor keeps its last value.
    if (!driver || driver->GetClassId() != krHumanDriver::ClassId) return false;
    const krNewCar* car = static_cast<krHumanDriver*>(driver)->GetNewCar();
    if (!car) return false;
    speed = krFastLength(car->Body().GetLinearVelocity());
    return true;
}
} // namespace

void krPoliceManager::DeclareMessages(krMessageDeclarer<krPoliceManager>& messages)
{
    messages.Handle<krGameMenuUpdate, &krPoliceManager::OnMenuUpdate>();
    messages.Handle<krMenuValue, &krPoliceManager::GetValue>();
}

void krPoliceManager::Update(float dt)
{
    krPoliceState& police = state;
    // The decay is a fixed amount per update, not scaled by dt.
    if (police.attention > 0.0f) police.attention -= attentionDecay;
    if (float speed = 0.0f; PlayerSpeed(Game(), speed))
        speedFactor = std::max(0.0f, 1.0f - speed / 1000.0f * 2.0f);
    const bool near = std::any_of(police.units.begin(), police.units.end(),
                                  [](const krPoliceUnit& unit) { return unit.nearby != 0; });
    if (near)
    {
        // The timer must pass its maximum, not just reach it. With the maximum at 10 and a factor
        // of 1, failure comes after just over 10 s of nearby units, then the timer restarts from
        // 0.
        if (police.failTimer > police.failTimerMax)
        {
            police.failTimer = 0.0f;
            if (krLuaHost* host = game_->GetScriptHost()) host->Runf(0, "triggertarget('MissionFailed')");
        }
        else
            police.failTimer += dt * speedFactor;
    }
    else if (police.failTimer > 0.0f)
        police.failTimer -= dt * timerCoolDown;
    else
        police.failTimer = 0.0f;
}

void krPoliceManager::GetValue(krMenuValueData& value)
{
    const krPoliceState& police = state;
    const krProperty& mode = value.properties.Get(u"Mode");
    // A "Mode" property of 1 shows the fail timer as a fraction of its maximum. Anything else, or
    // no Mode, shows attention as a fraction.
    value.value = mode.IsPresent() && mode.GetInt(0) == 1 ? police.failTimer / police.failTimerMax
                                                          : police.attention / police.attentionMax;
}

void krPoliceManager::OnMenuUpdate(const krGameMenuUpdateData& update)
{
    Update(update.dt);
}

void krPoliceManager::Load(krRunningGame& game)
{
    game_ = &game;
    attentionDecay = kAttentionDecay;
    speedFactor = kSpeedFactor;
    timerCoolDown = kTimerCoolDown;
    // Units from earlier loads are kept, along with their spawned flags.
    state.units.resize(state.units.size() + kUnitsPerLoad);
    state.attention = 0.0f;
    state.attentionMax = 10.0f;
    state.failTimer = 0.0f;
    state.failTimerMax = 10.0f;
}

krPoliceManager::~krPoliceManager()
{
    UnregisterMenuFunc(this);
}

krPoliceManager* LoadPoliceManager(krLuaHost& host)
{
    krRunningGame& game = ScriptGame(host.GetState());
    // With no slot, the commands are still registered, but they find no manager and the function
    // returns null.
    std::unique_ptr<krPoliceManager>* slot = game.GetPoliceManagerSlot();
    krPoliceManager* manager = nullptr;
    if (slot)
    {
        // One object serves every load of a game: a new one per load would pile up.
        if (!*slot) *slot = std::make_unique<krPoliceManager>();
        manager = slot->get();
        manager->Load(game);
        RegisterMenuFunc(manager);
    }
    RegisterScriptCommands(host, kPoliceCommands);
    return manager;
}

krPoliceManager* FindPoliceManager(lua_State* state)
{
    std::unique_ptr<krPoliceManager>* slot = ScriptGame(state).GetPoliceManagerSlot();
    return slot ? slot->get() : nullptr;
}

void krPoliceManager::IncreaseAttention(float amount)
{
    // NaN or infinite amounts are ignored, so attention stays finite.
    if (!std::isfinite(amount)) return;
    krPoliceState& police = state;
    // Only the top is clamped. A negative amount lowers attention with no floor.
    police.attention = std::min(police.attention + amount, police.attentionMax);
    for (const auto& step : kSpawnSteps)
    {
        // The count is taken again at each step, so a unit spawned at one step counts toward the
        // next.
        const size_t spawned =
            size_t(std::count_if(police.units.begin(), police.units.end(),
                                 [](const krPoliceUnit& unit) { return unit.spawned != 0; }));
        if (police.attention > step.level && spawned < step.below)
            Spawn(game_->GetScriptHost(), police.units);
    }
}

void krPoliceManager::SetNearby(int32_t unit, bool nearby)
{
    std::vector<krPoliceUnit>& units = state.units;
    // Out-of-range ids and units not spawned are ignored.
    if (unit < 0 || size_t(unit) >= units.size() || !units[size_t(unit)].spawned) return;
    units[size_t(unit)].nearby = nearby ? 1 : 0;
}

void krPoliceManager::Reset(int32_t unit)
{
    krPoliceState& police = state;
    // -1 resets everything and removes every unit, but the list keeps its length for later spawns.
    if (unit == -1)
    {
        police.attention = 0.0f;
        police.failTimer = 0.0f;
        for (size_t i = 0; i < police.units.size(); ++i)
            Remove(game_->GetScriptHost(), police.units, i);
    }
    else if (unit >= 0 && size_t(unit) < police.units.size())
        Remove(game_->GetScriptHost(), police.units, size_t(unit));
}
