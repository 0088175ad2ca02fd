/*
 * Runs the engine through the test rig one Frame at a time and checks each frame's timing,
 * sleeping, audio muting, clearing, tracing, queued script lines and MLP hand-overs. Each test
 * builds its own EngineRig. The rig's clock hands out the listed frame times and records sleeps
 * and laps, while its recording video, audio and script runner capture what a frame did. The order
 * of a frame's work shows in rig.log: input, updates, rendering, then queued lines. The last two
 * tests run a second thread against the engine, to check that stopping and queueing from there
 * work while the main thread keeps calling Frame.
 */
#include "engine/core/math/krRandom.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{

TEST(krEngineFrame, FrameTimeIsSmoothedAndScaled)
{
    EngineRig rig;
    LoggingMLP game(rig.log, "game");
    rig.engine.PushMLP(&game, true);
    // The clock gives 0.06 s to the first frame and 0.03 s to the second.
    rig.clock->times = {0.06f, 0.03f};

    rig.engine.Frame();
    // With the default smooth count of 1, the smoothed time is just the newest frame time.
    EXPECT_FLOAT_EQ(rig.engine.GetSmoothedTime(), 0.06f);

    // Slow motion below 0.5 is raised to 0.5; the time scale applies to both times.
    rig.engine.SetSmoothCount(2);
    rig.engine.SetTimeFactor(0.2f);
    rig.engine.SetTimeScale(2.0f);
    rig.engine.Frame();
    EXPECT_EQ(rig.engine.GetTimeFactor(), 0.5f);
    // With two entries the newest weighs 1 and the older 0.5, so (0.03 + 0.5 * 0.06) / 1.5 = 0.04.
    // The raised factor of 0.5 and the scale of 2 then cancel out.
    EXPECT_FLOAT_EQ(rig.engine.GetSmoothedTime(), 0.04f * 0.5f * 2.0f);
    // The raw 0.03 s scaled by 2; the slow-motion factor does not touch the frame time.
    EXPECT_FLOAT_EQ(rig.engine.GetFrameTime(), 0.06f);
    // The MLP's time adds up the smoothed time of each frame: 0.06 from the first and 0.04 from
    // the second.
    EXPECT_FLOAT_EQ(game.GetTime(), 0.06f + 0.04f);
}

TEST(krEngineFrame, FPSCountsFramesAgainstScaledTime)
{
    EngineRig rig;
    // Every frame lasts 0.25 s; the scale of 2 counts each one as 0.5 s toward the FPS sample.
    rig.clock->times = {0.25f};
    rig.engine.SetTimeScale(2.0f);
    rig.Frames(1);
    // Only 0.5 s has built up, so no sample has been taken yet.
    EXPECT_EQ(rig.engine.GetLastFPS(), 0.0f);
    rig.Frames(1);
    // Two frames over 1 s of scaled time.
    EXPECT_FLOAT_EQ(rig.engine.GetLastFPS(), 2.0f);
}

TEST(krEngineFrame, SleepsOnlyForANonNegativeSleepTime)
{
    EngineRig rig;
    rig.InitDevices();
    rig.Frames(2);
    // The default sleep time is negative (-1, see krEngineTest), so a frame with video never
    // sleeps.
    EXPECT_TRUE(rig.clock->sleeps.empty());
    rig.engine.SetSleepTime(0.0f);
    rig.Frames(2);
    // A sleep time of 0 still calls the clock's sleep, once per frame.
    EXPECT_EQ(rig.clock->sleeps, (std::vector<float>{0.0f, 0.0f}));
}

TEST(krEngineFrame, WithoutVideoAFrameRestsBrieflyUnlessASleepTimeIsSet)
{
    EngineRig rig;
    rig.Frames(2);
    ASSERT_EQ(rig.clock->sleeps.size(), 2u);
    // Without a video device each frame rests for some positive time even when no sleep time is
    // set.
    EXPECT_GT(rig.clock->sleeps[0], 0.0f);
    rig.clock->sleeps.clear();
    rig.engine.SetSleepTime(0.0f);
    rig.Frames(1);
    EXPECT_EQ(rig.clock->sleeps, (std::vector<float>{0.0f}));
}

TEST(krEngineFrame, AudioIsMutedWhileAnotherWindowIsInFront)
{
    EngineRig rig;
    rig.InitDevices();
    rig.window->foreground = false;
    rig.Frames(2);
    rig.window->foreground = true;
    rig.Frames(1);
    // The master volume is set once per frame: 0 while the window is in the background, back to 1
    // when it is in front.
    EXPECT_EQ(rig.audio->masterVolumes, (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

TEST(krEngineFrame, WithoutAnMLPTheScreenIsClearedWhiteEveryFrame)
{
    ConsoleCapture console;
    EngineRig rig;
    rig.InitDevices();
    rig.Frames(2);
    // The warning is printed on the first frame without an MLP and stays quiet after that.
    EXPECT_EQ(console.Count(u"krEngine: No MLP loaded!"), 1) << "reported once, not every frame";
    using gfx::Call;
    const std::vector<gfx::CallRecord> clears = RecordedCalls(*rig.video, {Call::Clear});
    ASSERT_EQ(clears.size(), 2u);
    // Colour, depth and stencil; opaque white, depth 1, stencil 0.
    EXPECT_EQ(clears[0].args[0], 7u);
    EXPECT_EQ(clears[0].args[1], 0xFFFFFFFFu);
    EXPECT_EQ(clears[0].args[2], 0u);
    EXPECT_EQ(clears[0].args[3], 0x3F800000u);
    // Presents the previous frame before beginning the new scene, so the recorded calls start with
    // Present.
    const std::vector<Call> frame =
        RecordedKinds(*rig.video, {Call::Present, Call::BeginScene, Call::Clear, Call::EndScene});
    EXPECT_EQ(std::vector<Call>(frame.begin(), frame.begin() + 4),
              (std::vector<Call>{Call::Present, Call::BeginScene, Call::Clear, Call::EndScene}));
    // Without an MLP the frame never advances engine time, even though it clears and presents.
    EXPECT_EQ(rig.engine.GetTime(), 0.0f) << "engine time runs only with a current MLP";
}

TEST(krEngineFrame, StepPublishesEngineTimeAndTracesAtLevelThree)
{
    EngineRig rig;
    LoggingMLP game(rig.log, "game");
    rig.engine.PushMLP(&game, true);
    {
        // At console level 1 the per-frame "Using" trace is suppressed.
        ConsoleCapture quiet(1);
        rig.Frames(1);
        EXPECT_EQ(quiet.Count(u"krEngine: Using"), 0);
    }
    ConsoleCapture verbose(3);
    rig.Frames(1);
    // At level 3 each frame names the current MLP and its accumulated time: 0.10 s after the two
    // 0.1 s default frames.
    EXPECT_EQ(verbose.Count(u"krEngine: Using game for 0.10 seconds"), 1);
    // Set as a number each frame: no line is compiled for it.
    EXPECT_EQ(rig.runner.numbers,
              (std::vector<std::string>{"EngineTime = 0.100000", "EngineTime = 0.200000"}));
    EXPECT_TRUE(rig.runner.lines.empty());
}

// Frames come as the wall clock makes them: however many of them were drawn,
// a seeded run's sequence must be where its draws left it.
TEST(krEngineFrame, FramesCountButLeaveTheRandomSequenceAlone)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP game(rig.log, "game");
    rig.engine.PushMLP(&game, true);
    SeedRandom(1);
    rig.Frames(3);
    EXPECT_EQ(rig.engine.GetFrameCounter(), 3);
    // The engine must not draw from the shared random generator during a frame, or this first
    // value after seeding would shift.
    EXPECT_EQ(RandomInt(), 41) << "the first number of seed 1, as if no frame had been drawn";
}

TEST(krEngineFrame, QueuedLinesRunAfterDrawingOldestFirstWithLinesAddedMeanwhile)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP game(rig.log, "game");
    // Queues a line from inside the MLP's Update, which runs before the queue is drained in the
    // same frame.
    game.onUpdate = [&] { rig.engine.QueueCommand(krString(u"b()")); };
    rig.engine.PushMLP(&game, true);
    rig.engine.QueueCommand(krString(u"a()"));
    rig.runner.onLine = [&](const std::string& line)
    {
        // A line queued while another line runs still joins this frame's drain, behind what was
        // already waiting.
        if (line == "a()") rig.engine.QueueCommand(krString(u"c()"));
    };
    rig.log.clear();
    rig.Frames(1);
    // Lines run only after rendering, oldest first: a() was queued before the frame, then b()
    // during Update, then c() while a() ran.
    EXPECT_EQ(rig.log, (EventLog{"game.Input", "game.Update", "console.Update", "game.Render",
                                 "console.Render", "run a()", "run b()", "run c()"}));
}

TEST(krEngineFrame, LinesThatKeepQueueingLinesWaitForTheNextFrame)
{
    ConsoleCapture console;
    EngineRig rig;
    // Every line queues another one, so without a cap the drain would never end.
    rig.runner.onLine = [&](const std::string&) { rig.engine.QueueCommand(krString(u"again()")); };
    rig.engine.QueueCommand(krString(u"again()"));
    rig.Frames(1);
    // The drain stops after the per-frame cap and leaves the rest queued.
    EXPECT_EQ(rig.runner.lines.size(), size_t(krEngine::kMaxQueuedLinesPerFrame));
    EXPECT_EQ(console.Count(u"queued lines ran in one frame"), 1);
    rig.Frames(1);
    // The next frame runs exactly one more capped batch.
    EXPECT_EQ(rig.runner.lines.size(), 2 * size_t(krEngine::kMaxQueuedLinesPerFrame));
}

TEST(krEngineFrame, LinesWaitUntilThereIsAScriptRunner)
{
    EngineRig rig;
    rig.engine.SetScriptRunner(nullptr);
    rig.engine.QueueCommand(krString(u"later()"));
    // With no runner, the line stays queued instead of being dropped.
    rig.Frames(1);
    rig.engine.SetScriptRunner(&rig.runner);
    rig.Frames(1);
    // It runs once a runner is set again, and only once.
    EXPECT_EQ(rig.runner.lines, std::vector<std::string>{"later()"});
}

TEST(krEngineFrame, MLPsThatKeepHandingOverRestartTheFrameABoundedNumberOfTimes)
{
    ConsoleCapture console;
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP ping(rig.log, "ping"), pong(rig.log, "pong");
    // Each MLP hands over to the other in its Update, so every pass through a frame restarts it.
    ping.onUpdate = [&] { rig.engine.SetMLP(&pong, false); };
    pong.onUpdate = [&] { rig.engine.SetMLP(&ping, false); };
    rig.engine.PushMLP(&ping, false);
    rig.engine.QueueCommand(krString(u"queued()"));

    rig.Frames(1);
    // The frame is timed once for the first pass and once for each restart, up to the restart
    // limit.
    EXPECT_EQ(rig.clock->laps, krEngine::kMaxFrameRestarts + 1) << "every restart times the frame again";
    EXPECT_EQ(console.Count(u"krEngine: the MLPs changed 9 times in one frame"), 1);
    // Even after the restart limit is reached, the frame presents only once and counts as one
    // frame.
    EXPECT_EQ(RecordedCalls(*rig.video, {gfx::Call::Present}).size(), 1u);
    EXPECT_EQ(rig.engine.GetFrameCounter(), 1);
    // The queued line still runs at the end of the cut-short frame.
    EXPECT_EQ(rig.runner.lines.back(), "queued()");
}

TEST(krEngineFrame, AHandOverRestartsTheFrameWithoutDrawingTheOldMLP)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP menu(rig.log, "menu"), level(rig.log, "level");
    // Replacing the current MLP during Update makes the engine leave the menu and enter the level,
    // then restart the frame.
    menu.onUpdate = [&] { rig.engine.SetMLP(&level, true); };
    rig.engine.PushMLP(&menu, false);
    rig.log.clear();
    rig.Frames(1);
    EXPECT_EQ(rig.log,
              (EventLog{"menu.Input", "menu.Update", "menu.Leave", "level.Enter", "console.Update",
                        "level.Input", "level.Update", "console.Update", "level.Render", "console.Render"}));
    // The clock is lapped once for the first pass and once for the restart.
    EXPECT_EQ(rig.clock->laps, 2);
}

TEST(krEngineFrame, AStopFromAnotherThreadEndsTheMainLoop)
{
    EngineRig rig;
    LoggingMLP game(rig.log, "game");
    rig.engine.PushMLP(&game, true);
    std::atomic<int> frames{0};
    std::thread stopper(
        [&]
        {
            // Lets the main loop run at least 200 frames before the stop arrives.
            while (frames.load() < 200)
                std::this_thread::yield();
            // Written from another thread while the main thread is still writing other engine
            // flags; the loop must still see it.
            rig.engine.SetRunning(false);
        });
    // The main thread keeps writing the other flags, as the input pass and the
    // overlay commands do every frame.
    bool on = false;
    while (rig.engine.IsRunning())
    {
        rig.engine.Frame();
        rig.engine.SetFlag(krEngineFlag::ShowFPS, on = !on);
        rig.engine.SetFlag(krEngineFlag::InternalPause, on);
        frames.fetch_add(1);
        // Clears the log so the MLP's entries do not pile up over an unbounded number of frames.
        rig.log.clear();
    }
    stopper.join();
    EXPECT_GE(frames.load(), 200);
}

TEST(krEngineFrame, LinesQueuedFromAnotherThreadAllRunInTheirOrder)
{
    EngineRig rig;
    constexpr int kLines = 2000;
    std::thread writer(
        [&]
        {
            for (int i = 0; i < kLines; ++i)
                rig.engine.QueueCommand(krString::Format(u"line(%d)", i));
        });
    // Keeps framing until every line has run, however the two threads interleave.
    while (rig.runner.lines.size() < size_t(kLines))
        rig.Frames(1);
    writer.join();
    for (int i = 0; i < kLines; ++i)
        ASSERT_EQ(rig.runner.lines[size_t(i)], "line(" + std::to_string(i) + ")");
}

} // namespace
