/*
 * Checks the engine's MLP stack: pushing and replacing the current MLP, drawing and updating the
 * MLPs under it by their cover and flags, dropping hidden ones, and coping with MLPs deleted
 * behind the engine's back. The stack holds the MLPs below the current one on top of a null bottom
 * entry. Each frame, the cover values decide which of them are drawn and which are dropped with
 * OnRemoved. PushAll sets up a stack without any Enter calls, StackOf reads it bottom first, and
 * Only keeps the log entries for the named slots.
 */
#include "engine/runtime/krEngineHooks.h"
#include "tests/engine/runtime/krEngineTestRig.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

namespace
{

// Pushes the MLPs in order (each without Enter), so the last one is current and
// the others lie on the stack above its null bottom entry.
void PushAll(krEngine& engine, std::initializer_list<krMLP*> mlps)
{
    for (krMLP* mlp : mlps)
        engine.PushMLP(mlp, false);
}

std::vector<krMLP*> StackOf(const krEngine& engine)
{
    std::vector<krMLP*> entries;
    // Index 0 is the bottom, the null entry.
    for (size_t i = 0; i < engine.GetMLPStack().Size(); ++i)
        entries.push_back(engine.GetMLPStack().At(i));
    return entries;
}

// Keeps the slots a test is about.
EventLog Only(const EventLog& log, std::initializer_list<std::string_view> slots)
{
    EventLog kept;
    for (const std::string& entry : log)
        for (std::string_view slot : slots)
            if (std::string_view(entry).substr(entry.find('.') + 1) == slot) kept.push_back(entry);
    return kept;
}

EventLog Only(const EventLog& log, std::string_view slot)
{
    return Only(log, {slot});
}

TEST(krEngineMLPStack, PushKeepsThePreviousMLPOnTheStack)
{
    EngineRig rig;
    LoggingMLP a(rig.log, "a"), b(rig.log, "b");
    a.SetCover(0.7f);
    a.SetTime(3.0f);
    rig.engine.PushMLP(&a, false);
    // Pushing resets the pushed MLP's cover and time, whatever they were.
    EXPECT_EQ(a.GetCover(), 0.0f);
    EXPECT_EQ(a.GetTime(), 0.0f);
    EXPECT_TRUE(rig.log.empty()) << "no Enter when not asked";

    rig.engine.PushMLP(&b, true);
    // Pushing with Enter makes the previous MLP Leave first, then enters the new one.
    EXPECT_EQ(rig.log, (EventLog{"a.Leave", "b.Enter"}));
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr, &a}));
    EXPECT_EQ(rig.engine.GetCurrentMLP(), &b);

    rig.engine.PushMLP(nullptr, true);
    EXPECT_EQ(rig.engine.GetCurrentMLP(), &b) << "a null MLP is refused";

    rig.engine.RemoveMLP(&a);
    // Replacing the current MLP with null, with Enter asked for, still makes b Leave and leaves no
    // current MLP.
    rig.engine.SetMLP(nullptr, true);
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr}));
    EXPECT_EQ(rig.log.back(), "b.Leave");
    EXPECT_EQ(rig.engine.GetCurrentMLP(), nullptr);
}

TEST(krEngineMLPStack, APartlyCoveringMLPShowsTheStackDownToTheTopmostCover)
{
    for (bool persistent : {false, true})
    {
        EngineRig rig;
        rig.InitDevices();
        LoggingMLP a(rig.log, "A"), b(rig.log, "B"), c(rig.log, "C"), current(rig.log, "current");
        a.SetFlag(krMLPFlag::Persistent, persistent);
        PushAll(rig.engine, {&a, &b, &c, &current});
        // Reading down from current (0.5) past C (0.3), B at 1.0 is the topmost full cover, so
        // MLPs from B upward are drawn.
        b.SetCover(1.0f);
        c.SetCover(0.3f);
        current.SetCover(0.5f);
        rig.log.clear();
        rig.Frames(1);
        EventLog expected = {"B.Render", "C.Render", "current.Render", "console.Render"};
        // Below that cover, A is drawn when it is Persistent; otherwise it gets OnRemoved before
        // the frame draws and leaves the stack.
        expected.insert(expected.begin(), persistent ? "A.Render" : "A.OnRemoved");
        EXPECT_EQ(Only(rig.log, {"Render", "OnRemoved"}), expected) << "persistent: " << persistent;
        EXPECT_EQ(StackOf(rig.engine).size(), persistent ? 4u : 3u);
    }
}

TEST(krEngineMLPStack, ACoveringMLPDropsWhatItHidesAtItsFirstDrawnFrame)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP kept(rig.log, "kept"), dropped(rig.log, "dropped"), game(rig.log, "game");
    kept.SetFlag(krMLPFlag::Persistent, true);
    kept.SetFlag(krMLPFlag::UpdateWhileCovered, true);
    // A cover of 1.5, set on entering, hides the whole stack beneath it.
    game.onEnter = [&] { game.SetCover(1.5f); };
    PushAll(rig.engine, {&kept, &dropped});
    rig.engine.PushMLP(&game, true);
    rig.log.clear();

    rig.Frames(2);
    // Only the non-persistent MLP is dropped, and only once across both frames.
    EXPECT_EQ(Only(rig.log, "OnRemoved"), EventLog{"dropped.OnRemoved"});
    EXPECT_EQ(Only(rig.log, "Render"),
              (EventLog{"game.Render", "console.Render", "game.Render", "console.Render"}));
    // The kept MLP is updated while covered, each frame before the current one, even though it is
    // not drawn.
    EXPECT_EQ(Only(rig.log, "Update"), (EventLog{"kept.Update", "game.Update", "console.Update",
                                                 "kept.Update", "game.Update", "console.Update"}));
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr, &kept}));
}

TEST(krEngineMLPStack, StartingALevelDropsTheStackAndRestartsTheFrame)
{
    // From the input pass persistent MLPs go too; from an update they stay.
    for (bool fromInput : {true, false})
    {
        EngineRig rig;
        rig.InitDevices();
        LoggingMLP kept(rig.log, "kept"), menu(rig.log, "menu"), level(rig.log, "level");
        kept.SetFlag(krMLPFlag::Persistent, true);
        level.onEnter = [&] { level.SetCover(1.5f); };
        (fromInput ? menu.onInput : menu.onUpdate) = [&] { rig.engine.PushMLP(&level, true); };
        PushAll(rig.engine, {&kept, &menu});
        rig.log.clear();

        rig.Frames(1);
        EXPECT_EQ(Only(rig.log, "OnRemoved"),
                  fromInput ? (EventLog{"kept.OnRemoved", "menu.OnRemoved"}) : EventLog{"menu.OnRemoved"});
        EXPECT_EQ(StackOf(rig.engine),
                  fromInput ? std::vector<krMLP*>{nullptr} : (std::vector<krMLP*>{nullptr, &kept}));
        EXPECT_EQ(Only(rig.log, "Render"), (EventLog{"level.Render", "console.Render"}))
            << "the frame restarted before anything was drawn";
        // The push restarts the frame, so the clock laps twice in this one frame.
        EXPECT_EQ(rig.clock->laps, 2);
    }
}

TEST(krEngineMLPStack, AnMLPMadeCurrentByAQueuedLineIsTheNextFramesCurrentMLP)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP menu(rig.log, "menu"), level(rig.log, "level");
    level.onEnter = [&] { level.SetCover(1.5f); };
    rig.runner.onLine = [&](const std::string& line)
    {
        if (line == "start()") rig.engine.PushMLP(&level, true);
    };
    rig.engine.PushMLP(&menu, false);
    rig.engine.QueueCommand(krString(u"start()"));
    rig.Frames(1);
    // A push from a queued line comes after the frame's drawing, so this frame does not restart.
    EXPECT_EQ(rig.clock->laps, 1) << "no restart";
    // Level is already current, with menu moved onto the stack above the null bottom.
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr, &menu}));

    rig.log.clear();
    rig.Frames(1);
    // The second frame laps once more without restarting.
    EXPECT_EQ(rig.clock->laps, 2);
    EXPECT_EQ(Only(rig.log, "OnRemoved"), EventLog{"menu.OnRemoved"}) << "dropped by the drawing rules";
}

TEST(krEngineMLPStack, TimeCountsOnlyFramesInWhichTheMLPIsCurrent)
{
    EngineRig rig;
    rig.clock->times = {0.25f};
    LoggingMLP a(rig.log, "a"), b(rig.log, "b");
    rig.engine.PushMLP(&a, false);
    rig.Frames(2);
    rig.engine.PushMLP(&b, false);
    rig.Frames(1);
    // Each MLP's time counts only the frames it was current in: a for two 0.25 s frames, b for
    // one.
    EXPECT_EQ(a.GetTime(), 0.5f);
    EXPECT_EQ(b.GetTime(), 0.25f);
    // Engine time counts all three frames.
    EXPECT_EQ(rig.engine.GetTime(), 0.75f);
    rig.engine.SetMLP(&a, false);
    // Making it current again restarts its time from zero.
    EXPECT_EQ(a.GetTime(), 0.0f);
}

TEST(krEngineMLPStack, WithTheStackSwitchedOffOnlyTheCurrentMLPRuns)
{
    EngineRig rig;
    rig.InitDevices();
    // Switched off, the stack is neither walked nor trimmed: the covered MLP with
    // UpdateWhileCovered gets no update and nothing is dropped.
    rig.engine.SetFlag(krEngineFlag::StackEnabled, false);
    LoggingMLP below(rig.log, "below"), game(rig.log, "game");
    below.SetFlag(krMLPFlag::UpdateWhileCovered, true);
    PushAll(rig.engine, {&below, &game});
    game.SetCover(1.5f);
    rig.log.clear();
    rig.Frames(1);
    EXPECT_EQ(Only(rig.log, "Render"), (EventLog{"game.Render", "console.Render"}));
    EXPECT_EQ(Only(rig.log, "Update"), (EventLog{"game.Update", "console.Update"}));
    EXPECT_EQ(StackOf(rig.engine).size(), 2u);
}

TEST(krEngineMLPStack, CoveredUpdatesComeBeforeTheCurrentMLPAndTheFrameListeners)
{
    struct Listener : krFrameListener
    {
        explicit Listener(EventLog& log) : log(log) {}
        void OnFrame(float) override { log.push_back("listener.Update"); }
        EventLog& log;
    };
    EngineRig rig;
    LoggingMLP first(rig.log, "first"), second(rig.log, "second"), still(rig.log, "still"),
        game(rig.log, "game");
    Listener listener(rig.log);
    rig.engine.AddFrameListener(&listener);
    first.SetFlag(krMLPFlag::UpdateWhileCovered, true);
    second.SetFlag(krMLPFlag::UpdateWhileCovered, true);
    // Pushed bottom to top, so covered updates run in that order; still has no UpdateWhileCovered
    // flag and is skipped.
    PushAll(rig.engine, {&first, &still, &second, &game});
    rig.Frames(1);
    EXPECT_EQ(Only(rig.log, "Update"),
              (EventLog{"first.Update", "second.Update", "game.Update", "listener.Update"}));
    // Removed so the engine holds no pointer to it once it goes out of scope, which happens before
    // rig's does.
    rig.engine.RemoveFrameListener(&listener);
}

TEST(krEngineMLPStack, AnMLPItsOwnerDeletedIsGoneFromTheStackAndFromBeingCurrent)
{
    EngineRig rig;
    rig.InitDevices();
    LoggingMLP base(rig.log, "base");
    auto under = std::make_unique<LoggingMLP>(rig.log, "under");
    auto top = std::make_unique<LoggingMLP>(rig.log, "top");
    under->SetFlag(krMLPFlag::UpdateWhileCovered, true);
    PushAll(rig.engine, {&base, under.get(), top.get()});
    top->SetCover(0.5f);

    // Its owner deletes it without telling the engine.
    under.reset();
    rig.Frames(1);
    EXPECT_EQ(Only(rig.log, {"Update", "Render"}),
              (EventLog{"top.Update", "console.Update", "base.Render", "top.Render", "console.Render"}));
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr, &base}));

    top.reset();
    EXPECT_EQ(rig.engine.GetCurrentMLP(), nullptr);
    // Reports that the current MLP was deleted until the next frame has dealt with it.
    EXPECT_TRUE(rig.engine.IsCurrentMLPGone());
    rig.log.clear();
    rig.Frames(1);
    EXPECT_EQ(Only(rig.log, {"Update", "Render"}), (EventLog{"console.Update", "console.Render"}));
    // After that frame the flag is cleared again.
    EXPECT_FALSE(rig.engine.IsCurrentMLPGone());
}

TEST(krEngineMLPStack, AnMLPMayEndItselfWhenItIsDropped)
{
    EngineRig rig;
    rig.InitDevices();
    EventLog& log = rig.log;
    auto* loadScreen = new LoggingMLP(log, "load");
    // Removes itself from the stack and frees itself inside OnRemoved, while the engine is
    // dropping it.
    loadScreen->onRemoved = [&rig, loadScreen]
    {
        rig.engine.RemoveMLP(loadScreen);
        delete loadScreen;
    };
    LoggingMLP other(rig.log, "other"), game(rig.log, "game");
    PushAll(rig.engine, {loadScreen, &other, &game});
    game.SetCover(1.5f);
    rig.Frames(1);
    // Both hidden MLPs are dropped bottom first, and the drop carries on after load has deleted
    // itself.
    EXPECT_EQ(Only(rig.log, "OnRemoved"), (EventLog{"load.OnRemoved", "other.OnRemoved"}));
    EXPECT_EQ(StackOf(rig.engine), (std::vector<krMLP*>{nullptr}));
}

} // namespace
