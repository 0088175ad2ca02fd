/*
 * Runs one frame of the game layer. Update first sets Paused, then turns the raw frame time into
 * the world step through AdjustFrameTime. It then drives, in this order, network polling, the
 * world or engine, the player cameras, the menu and its mission music, pending loads, the script
 * hook and platform callbacks. AdjustFrameTime reads the TimeDemo, TimeDemoFPS, FixedFPS and
 * TargetFramerate settings on every call, so a changed setting applies from the next frame. The
 * time-demo statistics live in the layer's TimeDemoStats.
 */
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/base/krTimer.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenu.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krLayerSession.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Update calls it first, with the raw frame time before any adjustment.
void TellGameLayerWatcher(std::string_view call, float dt);

namespace
{
// A background single-player frame sleeps this long, which holds such frames to at most about 20
// per second.
constexpr float kBackgroundSleep = 0.05f;
constexpr int32_t kTimeDemoReportFrames = 30;
constexpr int32_t kMaxSmoothCount = 10;

// Keeps the extremes and totals for the whole demo, plus the time of the current window. At each
// multiple of kTimeDemoReportFrames it prints the window rate, the running average, and the rates
// implied by the longest and shortest frames, then starts a new window. For example, 30 frames
// that took 0.5 s in the window give CurFPS = 30 / 0.5 = 60.
void CountTimeDemoFrame(krTimeDemoStats& stats, float dt)
{
    stats.shortest = std::min(stats.shortest, dt);
    stats.longest = std::max(stats.longest, dt);
    ++stats.frameCount;
    stats.totalTime += dt;
    stats.windowTime += dt;
    if (stats.frameCount % kTimeDemoReportFrames != 0) return;
    krConsoleHub::Printf("FPSRep %d", stats.frameCount / kTimeDemoReportFrames);
    krConsoleHub::Printf("CurFPS = %.2f", double(float(kTimeDemoReportFrames) / stats.windowTime));
    krConsoleHub::Printf("AvgFPS = %.2f", double(float(stats.frameCount) / stats.totalTime));
    krConsoleHub::Printf("MinFPS = %.2f", double(1.0f / stats.longest));
    krConsoleHub::Printf("MaxFPS = %.2f", double(1.0f / stats.shortest));
    stats.windowTime = 0.0f;
}

// The integer part of 1/dt, 0 when it is no usable rate.
int32_t DemoRate(float dt)
{
    const double rate = 1.0 / double(dt);
    // The negated test also rejects NaN and negative rates. A dt of 0 gives infinity, which fails
    // the upper bound. A dt above 1 s gives a rate below 1, which becomes 0. A dt of 0.016 gives
    // 62.5, which becomes 62.
    if (!(rate >= 1.0) || rate >= double(std::numeric_limits<int32_t>::max())) return 0;
    return int32_t(rate);
}

bool MenuActive()
{
    const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu;
    return menu && menu->active;
}
} // namespace

float krGameLayer::AdjustFrameTime(float dt)
{
    const krProperty& timeDemo = GetSettings().Get(u"TimeDemo");
    if (timeDemo.IsPresent() && timeDemo.GetInt(0) != 0)
    {
        // The statistics record the real frame time before the step is replaced below.
        CountTimeDemoFrame(TimeDemoStats, dt);
        const krProperty& demoFPS = GetSettings().Get(u"TimeDemoFPS");
        // Without TimeDemoFPS the step snaps to this frame's whole rate: a dt of 0.016 becomes
        // 1/62.
        const int32_t rate = demoFPS.IsPresent() ? demoFPS.GetInt(0) : DemoRate(dt);
        // A rate of 0 would make the step infinite: the frame keeps its own time.
        if (rate > 0) dt = 1.0f / float(rate);
    }
    else
    {
        // Resetting whenever the demo is off means a demo that is turned on again starts with
        // fresh statistics.
        TimeDemoStats = krTimeDemoStats{};
    }

    // A negative rate would run time backwards.
    const int32_t fixedFPS = GetSettings().Get(u"FixedFPS").GetInt(0);
    if (fixedFPS > 0) dt = 1.0f / float(fixedFPS);

    // Only a live single-player game caps the step. The cap is TargetFramerate taken as a step
    // length in seconds, 0.1 when unset. It applies after FixedFPS, so it can shorten a fixed step
    // too.
    if (Context->IsSinglePlayer() && !Context->IsPlayingReplay())
        dt = std::min(dt, GetSettings().Get(u"TargetFramerate").GetFloat(0.1f));
    return dt;
}

void krGameLayer::Update(float dt)
{
    KR_ASSERT_MAIN_THREAD();
    TellGameLayerWatcher("Update", dt);
    // Without a window nobody looks at it, so nothing pauses.
    krEngineWindow* window = engine_.GetWindow();
    if (window && !window->IsForeground() && Context->IsSinglePlayer())
    {
        SleepSeconds(kBackgroundSleep);
        Paused = true;
    }
    else
    {
        Paused = false;
    }

    dt = AdjustFrameTime(dt);
    // A negative TargetFramerate makes the min above negative, and NaN can reach here the same
    // way. Both become a zero step.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    Context->PollNetwork(dt, false);
    if (Scene) Scene->FlushPendingDeletes();
    // The smooth count rises by one per frame until it reaches kMaxSmoothCount, then stays there.
    if (engine_.GetSmoothCount() < kMaxSmoothCount) engine_.SetSmoothCount(engine_.GetSmoothCount() + 1);

    const float worldTime = dt * TimeMultiplier;
    // While paused only the engine updates, with the scaled time; otherwise the world advances by
    // it.
    if (Paused)
        engine_.Update(worldTime);
    else
        World->Advance(worldTime);

    for (const krPlayerSlot& slot : PlayerSlots)
        if (slot.camera) slot.camera->Update();

    if (const std::unique_ptr<krMenu>& menu = krAppSettings::Global().currentMenu)
    {
        // The mission music nodes get updates only while the menu is active. The menu itself
        // updates either way.
        if (MenuActive())
        {
            // A copy of activeNodes is iterated, so a node that changes the list during OnUpdate
            // does not disturb the loop.
            const krUpdateData update{{dt, 1.0f / dt, 1}, 0};
            if (const krMissionMusic* music = Context->MissionContext().GetMissionMusic())
                for (krPlayMusic* node : std::vector<krPlayMusic*>(music->activeNodes))
                    node->OnUpdate(update);
        }
        menu->Update(dt, 0);
    }

    Context->ProcessPendingLoad(dt);
    CallScriptOnUpdate(dt);
    SteamRunCallbacks();
}
