#pragma once
// A short race on the demo's data: cars of the demo's grid, driven by race
// drivers over one lap of the demo course on the demo level, the world stepped
// as the game steps it. A HUD script notes, with the step, what the standings
// and the finish line hand over; one lap finishes a car.
#include "engine/app/lua/krLuaHost.h"
#include "game/base/krScriptGame.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/modes/krModeTriggerClasses.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/world/krWorldScene.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/root/layer/krDemoLevelFiles.h"
#include "tests/game/root/replay/krReplayTestRig.h"
#include "tools/mission/MissionWriter.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace demorace
{
// Every other HUD event does nothing.
inline constexpr const char* kHudScript = R"(
setmetatable(_G, {__index = function(_, name)
    if string.sub(name, 1, 4) == "HUD_" then return function() end end
end})
function PrepareScript() end
function OnUpdate(dt) end
function MenuUpdatePhysics(dt) end
function MenuInput(dt) end
function MenuKeyDown(key, pressed, down) end
local function Index(car)
    for i, known in ipairs(cars) do
        if known == car then return i end
    end
    return 0
end
cars = {}
function HUD_AddCar(car, player) table.insert(cars, car) end
HUD = {}
function HUD:StartEvent(k) end
function HUD_Checkpoint(car) end
function HUD_UpdateRaceData(car, progress, distanceToGo, gap)
    table.insert(notes, string.format("%d data %d %d %.3f %.3f", step, Index(car), progress, distanceToGo, gap))
end
function HUD_Lap(car)
    local i = Index(car)
    table.insert(notes, string.format("%d lap %d", step, i))
    if not finished[i] then
        finished[i] = step
        table.insert(finishOrder, i)
    end
    return true
end
)";

// A lap takes about twenty seconds: a minute is more than any car may need.
inline constexpr int kStepLimit = 60 * 60;

// What one run keeps: the HUD script's notes and the finishers.
inline constexpr const char* kRunStart = "notes = {} finished = {} finishOrder = {} step = 0 cars = {}";

class DemoRaceRig
{
public:
    // The short race of so many cars of the grid, with the noting HUD script.
    explicit DemoRaceRig(size_t carCount)
        : DemoRaceRig(mission::ShortDemoRace(carCount), kHudScript, carCount)
    {
        host.RunUtf8(0, kRunStart);
    }
    // The mission given, with that HUD script, finished when so many cars have;
    // on the engine given, else on one of the rig's own.
    DemoRaceRig(const std::vector<uint8_t>& mission, const std::string& hudScript, size_t carCount,
                krEngine* engine = nullptr)
        : rig(engine), carCount_(carCount)
    {
        scriptHost = &host;
        BindScriptGame(host.GetState(), running_.get());
        RegisterCarScriptType(host);
        RegisterModeTriggerClasses();
        rig.Set(u"ForcedGameType", u"1");
        rig.Set(u"Automation", u"1");
        rig.Set(u"MulticorePhysics", u"0");
        // Damage in full, as in the demo's game.
        rig.context.gameOptions.damageMultiplier = 1.0f;
        PutDemoLevelAndCar(rig.files);
        host.RunUtf8(0, hudScript.c_str());
        rig.files.Put(kRaceMission, std::string(mission.begin(), mission.end()));
    }
    ~DemoRaceRig() { scriptHost = previous_; }
    DemoRaceRig(const DemoRaceRig&) = delete;
    DemoRaceRig& operator=(const DemoRaceRig&) = delete;

    void Start() { rig.context.StartLevel(krString(kRaceMission), true, true, true); }

    // The cars of the running level, in id order.
    std::vector<krNewCar*> Cars()
    {
        std::vector<krMessageReceiver*> found;
        rig.Scene()->FindAllEntitiesOfClass(found, krNewCar::ClassId);
        std::vector<krNewCar*> cars;
        for (krMessageReceiver* entity : found)
            cars.push_back(static_cast<krNewCar*>(entity));
        return cars;
    }

    // Steps until every car has finished, or for stepLimit steps; onStep sees
    // each step's number before the step's notes.
    void Run(int stepLimit, const std::function<void(int step)>& onStep = {})
    {
        int step = 0;
        ReplayLevelWatch watch(rig.context, [] { return 0.0f; });
        watch.onStep = [&](int)
        {
            lua_State* state = host.GetState();
            lua_pushinteger(state, step);
            lua_setglobal(state, "step");
            if (onStep) onStep(step);
            ++step;
        };
        for (int i = 0; i < stepLimit && FinishedCount() < int(carCount_); ++i)
            RunSteps(rig.Layer(), 1);
    }

    // The HUD script's notes, oldest first.
    std::vector<std::string> Notes()
    {
        std::vector<std::string> notes;
        lua_State* state = host.GetState();
        lua_getglobal(state, "notes");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1))
            {
                lua_pop(state, 1);
                break;
            }
            notes.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        return notes;
    }

    // The finishers in order: the car's index among the HUD's cars (from 1)
    // and the step it finished on.
    std::vector<std::pair<int, int>> Finishes()
    {
        std::vector<std::pair<int, int>> finishes;
        lua_State* state = host.GetState();
        lua_getglobal(state, "finishOrder");
        lua_getglobal(state, "finished");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -2, i);
            if (lua_isnil(state, -1))
            {
                lua_pop(state, 1);
                break;
            }
            const int car = int(lua_tointeger(state, -1));
            lua_pop(state, 1);
            lua_rawgeti(state, -1, car);
            finishes.emplace_back(car, int(lua_tointeger(state, -1)));
            lua_pop(state, 1);
        }
        lua_pop(state, 2);
        return finishes;
    }
    int FinishedCount() { return int(Finishes().size()); }

    krLuaHost host{size_t(8) << 20};
    ContextRig rig;
    const ListedCarFolders folders{{u"SkarDemo"}, false};

private:
    size_t carCount_;
    krLuaHost* previous_ = scriptHost;
    std::unique_ptr<krRunningGame> running_ = MakeContextRunningGame(rig.context);
};
} // namespace demorace
