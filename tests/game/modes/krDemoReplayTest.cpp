// A short race on the demo's data, recorded and played back: three cars of
// the demo's grid, driven by race drivers over one lap of the demo course on
// the demo level. Each world step notes every car's position and what the
// HUD script's "HUD_UpdateRaceData" and "HUD_Lap" receive; the replay, its
// random numbers seeded as at the recording's start, must repeat the notes
// exactly. A golden file keeps the finishing order, each finish's step and a
// hash of the notes, so that a change in behaviour shows; RUVEX_WRITE_GOLDENS=1
// rewrites it.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krRandom.h"
#include "game/car/krCarScriptTypes.h"
#include "game/car/krNewCar.h"
#include "game/modes/krModeTriggerClasses.h"
#include "game/root/layer/krGameLayerAccess.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"
#include "game/world/krWorldScene.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/root/layer/krDemoLevelFiles.h"
#include "tests/game/root/replay/krReplayTestRig.h"
#include "tests/support/krSourceRoot.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kSeed = 7;
constexpr int kStepLimit = 60 * 60;

// The HUD script: one lap finishes a car; what the standings and the finish
// line hand over is noted with its step, and every other HUD event does nothing.
constexpr const char* kHudScript = R"(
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

// What one run keeps: the HUD script's notes and the finishers.
constexpr const char* kRunStart = "notes = {} finished = {} finishOrder = {} step = 0 cars = {}";

struct RaceRun
{
    std::vector<std::string> notes;
    std::string finishes;
};

class DemoReplayRig
{
public:
    DemoReplayRig()
    {
        scriptHost = &host;
        RegisterCarScriptType(host);
        RegisterModeTriggerClasses();
        rig.Set(u"ForcedGameType", u"1");
        rig.Set(u"Automation", u"1");
        rig.Set(u"MulticorePhysics", u"0");
        PutDemoLevelAndCar(rig.files);
        host.RunUtf8(0, kHudScript);
        host.RunUtf8(0, kRunStart);
        const std::vector<uint8_t> mission = mission::ShortDemoRace(3);
        rig.files.Put(kRaceMission, std::string(mission.begin(), mission.end()));
    }
    ~DemoReplayRig()
    {
        scriptHost = previous_;
        SetRunningGame(previousGame_);
    }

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

    // Steps until every car has finished (or the limit): the notes of each
    // step, the cars' positions among them.
    RaceRun Run()
    {
        RaceRun run;
        int step = 0;
        ReplayLevelWatch watch(rig.context, [] { return 0.0f; });
        watch.onStep = [&](int)
        {
            lua_State* state = host.GetState();
            lua_pushinteger(state, step);
            lua_setglobal(state, "step");
            for (krNewCar* car : Cars())
            {
                const krVertex p = car->chassisBody.GetPosition();
                char line[96];
                std::snprintf(line, sizeof line, "%d car %d %.4f %.4f %.4f", step, car->GetEntityId(),
                              double(p.x), double(p.y), double(p.z));
                run.notes.emplace_back(line);
            }
            ++step;
        };
        for (int i = 0; i < kStepLimit && FinishedCount() < 3; ++i)
            RunSteps(rig.Layer(), 1);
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
            run.notes.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        host.RunUtf8(
            0, "local t = {} for _, i in ipairs(finishOrder) do t[#t + 1] = i .. '@' .. finished[i] end "
               "finishText = table.concat(t, ' ')");
        lua_getglobal(state, "finishText");
        run.finishes = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
        lua_pop(state, 1);
        return run;
    }

    int FinishedCount()
    {
        lua_State* state = host.GetState();
        lua_getglobal(state, "finishOrder");
        const int count = lua_istable(state, -1) ? int(lua_objlen(state, -1)) : 0;
        lua_pop(state, 1);
        return count;
    }

    krLuaHost host{size_t(8) << 20};
    ContextRig rig;
    const ListedCarFolders folders{{u"SkarDemo"}};

private:
    krLuaHost* previous_ = scriptHost;
    std::unique_ptr<krRunningGame> running_ = MakeContextRunningGame(rig.context);
    krRunningGame* previousGame_ = SetRunningGame(running_.get());
};

std::string Hash(const std::vector<std::string>& notes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const std::string& note : notes)
        for (const char c : note + "\n")
            hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST(krDemoReplay, ARecordedShortRacePlaysBackStepForStepAndMatchesItsGolden)
{
    DemoReplayRig demo;
    SeedRandom(kSeed);
    demo.rig.context.StartLevel(krString(kRaceMission), true, true, true);
    krReplayRecorder* recorder = demo.rig.context.replayRecorder;
    ASSERT_NE(recorder, nullptr);
    const RaceRun recorded = demo.Run();
    ASSERT_EQ(demo.Cars().size(), 3u);
    ASSERT_EQ(demo.FinishedCount(), 3) << "every car finished its lap";
    EXPECT_EQ(demo.rig.console.Count(u"^6"), 0);

    demo.host.RunUtf8(0, kRunStart);
    SeedRandom(kSeed);
    krReplay* player = recorder->Finish();
    ASSERT_NE(player, nullptr);
    player->LoopAtEnd = false;
    const RaceRun played = demo.Run();
    EXPECT_EQ(played.finishes, recorded.finishes);
    for (size_t i = 0; i < std::min(recorded.notes.size(), played.notes.size()); ++i)
        ASSERT_EQ(played.notes[i], recorded.notes[i]) << "note " << i;
    ASSERT_EQ(played.notes.size(), recorded.notes.size());

    const std::string golden = "finishes " + recorded.finishes + "\nhash " + Hash(recorded.notes) + "\n";
    const std::string path = krSourcePath("tests/game/modes/golden/DemoReplay.txt");
    if (const char* write = std::getenv("RUVEX_WRITE_GOLDENS"); write && std::string(write) == "1")
        std::ofstream(path) << golden;
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), golden) << "RUVEX_WRITE_GOLDENS=1 rewrites " << path;
}

} // namespace
