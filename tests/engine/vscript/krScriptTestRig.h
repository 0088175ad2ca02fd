#pragma once
// Visual scripts as the tests run them: the node types registered, compiled
// files kept in memory, a scheduler with its stage, the console heard, and
// helpers that count what the scripts' exported call pins out do.
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScheduler.h"
#include "engine/vscript/framework/krScriptCameraHost.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/XscBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// Ticks at which a bound call pin out fired.
struct ScriptCallLog
{
    static void Record(void* log, krScheduler& scheduler)
    {
        static_cast<ScriptCallLog*>(log)->ticks.push_back(scheduler.CurrentTick());
    }
    size_t Count() const { return ticks.size(); }
    std::vector<uint32_t> ticks;
};

// The game's player cameras as the camera node sets them.
class TestCameras : public krScriptCameraHost
{
public:
    struct Pose
    {
        krVertex position;
        krQuaternion orientation;
        float fov = -1.0f;
        uint32_t tick = 0;
    };

    explicit TestCameras(const krScheduler& scheduler) : scheduler_(scheduler) {}

    void Reset(size_t count)
    {
        poses.assign(count, Pose{});
        placed = 0;
        slot = nullptr;
    }
    int32_t GetPlayerCameraCount() const override { return int32_t(poses.size()); }
    void PlacePlayerCamera(int32_t index, const krVertex& position, const krQuaternion& orientation,
                           float fieldOfView) override
    {
        poses.at(size_t(index)) = {position, orientation, fieldOfView, scheduler_.CurrentTick()};
        ++placed;
    }
    const void* GetScriptedCamera() const override { return slot; }
    void SetScriptedCamera(const void* owner) override { slot = owner; }

    std::vector<Pose> poses;
    size_t placed = 0;
    const void* slot = nullptr;

private:
    const krScheduler& scheduler_;
};

// The first RandomInt after this is 0: a random node made next starts from seed 0.
inline void SeedScriptNodesAtZero()
{
    for (uint32_t seed = 0;; ++seed)
    {
        SeedRandom(seed);
        if (RandomInt() == 0) return SeedRandom(seed);
    }
}

class ScriptTest : public ::testing::Test
{
public:
    ScriptTest() { RegisterScriptNodes(); }

    // Loads the file under name into a new script that the stage keeps.
    krScriptMain& Load(const XscBuilder& file, const char16_t* name = u"Test.XSC")
    {
        files.Put(name, file.Build());
        krScriptMain* script = krScriptMain::Create();
        stage.Adopt(*script);
        script->LoadCompiledScript(krString(name), scheduler);
        return *script;
    }

    ScriptCallLog& Hear(krScriptMain& script, const char16_t* callOut)
    {
        ScriptCallLog& log = logs.emplace_back();
        script.BindCallOut(krString(callOut), &log, &ScriptCallLog::Record);
        return log;
    }

    void Call(krScriptMain& script, const char16_t* callIn) { script.CallIn(scheduler, krString(callIn)); }

    template <class T> T Read(krScriptMain& script, const char16_t* dataOut, T value = T{})
    {
        script.ReadDataOut(scheduler, krString(dataOut), value);
        return value;
    }

    // Processes the current tick count times.
    void Tick(uint32_t count = 1)
    {
        for (uint32_t i = 0; i < count; ++i)
            scheduler.Tick(1.0f / 60.0f);
    }
    void TickUntil(uint32_t tick)
    {
        while (scheduler.CurrentTick() < tick)
            Tick();
    }

    MemoryFileSystem files;
    ConsoleCapture console;
    krScheduler scheduler;
    // No player cameras unless a test says how many.
    TestCameras cameras{scheduler};
    // After the scheduler: its scripts go before it.
    krScriptStage stage{scheduler, &cameras};
    std::deque<ScriptCallLog> logs;
};
