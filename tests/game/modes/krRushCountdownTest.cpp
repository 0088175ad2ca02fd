// The rush start's countdown: the steps it passes play "<k>.WAV" at the sound
// effects' volume and tell the HUD, and the start at zero enables the drivers
// and fires the links once per countdown.
#include "game/base/krEffectsVolumeGroup.h"
#include "tests/game/modes/krRushTestRig.h"

#include <gtest/gtest.h>

namespace
{

struct Countdown : RushRig
{
    // The engine takes ownership of the CountdownAudio device, so the rig keeps only a raw pointer
    // to it, which is valid until ReleaseDevices. SkipCountDown is forced off so a value left by
    // an earlier test cannot shorten this countdown. The start node's one link is the relay.
    Countdown()
    {
        auto device = std::make_unique<CountdownAudio>();
        audio = device.get();
        krEngine::Global().Init(nullptr, std::move(device), nullptr);
        SetSkip(false);
        start = Add<krRushStart>();
        relay = Add<TestRelay>();
        start->links = {relay->GetEntityId()};
    }
    // Releasing the devices frees the audio device. The next rig's Init can then install its own
    // device, and `audio` dangles from here on.
    ~Countdown() { krEngine::Global().ReleaseDevices(); }
    static void SetSkip(bool skip)
    {
        krVariables.Set(krString(u"SkipCountDown"), krString(skip ? u"1" : u"0"), true);
    }
    // Updates until the given count, noting at which update each step ran.
    std::vector<std::string> Steps(float dt, int updates)
    {
        std::vector<std::string> steps;
        for (int update = 1; update <= updates; ++update)
        {
            // Only the sounds and firings added during this update are recorded, so each step is
            // tagged with the update that produced it.
            const size_t before = Heard().size();
            const size_t fired = FiringLog().size();
            Update(*start, dt);
            const std::vector<std::string> heard = Heard();
            for (size_t i = before; i < heard.size(); ++i)
                steps.push_back(heard[i].substr(heard[i].rfind(' ') + 1) + "@" + std::to_string(update));
            // Firings are appended after that update's sounds, which is why "0@n" always comes
            // before "start@n".
            for (size_t i = fired; i < FiringLog().size(); ++i)
                steps.push_back("start@" + std::to_string(update));
        }
        return steps;
    }
    void Start()
    {
        // Firing with 0 starts the countdown from 3.
        Fire(*start, 0);
        EXPECT_EQ(start->countdown, 3.0f);
    }

    CountdownAudio* audio = nullptr;
    krRushStart* start = nullptr;
    TestRelay* relay = nullptr;
};

TEST(krRushCountdown, StepsRunOnTheUpdatesThatCrossEachSecondAndTheStartRunsOnce)
{
    // A step k plays on the update whose old value is at least k and whose new value is below k,
    // and zero plays once the value reaches or passes 0. For example, with dt 0.25 the countdown
    // is 3 at update 1 (plays 3) and exactly 2.0 before update 5 (plays 2). Update 12 goes from
    // 0.25 to 0 (plays 0 and starts). A dt of 3.5 crosses every step in one update.
    const struct
    {
        float dt;
        int updates;
        std::vector<std::string> steps;
    } cases[] = {
        {1.0f / 60.0f, 240, {"3@1", "2@61", "1@121", "0@181", "start@181"}},
        {1.0f / 30.0f, 120, {"3@1", "2@31", "1@61", "0@91", "start@91"}},
        // Binary steps land on zero exactly: the next update starts from it,
        // and the start still runs only once.
        {1.0f / 64.0f, 256, {"3@1", "2@65", "1@129", "0@192", "start@192"}},
        {0.25f, 20, {"3@1", "2@5", "1@9", "0@12", "start@12"}},
        {3.5f, 3, {"3@1", "2@1", "1@1", "0@1", "start@1"}},
    };
    for (const auto& c : cases)
    {
        Countdown rig;
        rig.Start();
        EXPECT_EQ(rig.Steps(c.dt, c.updates), c.steps) << c.dt;
        // Every case hears the same four files in the same order, whatever dt is.
        EXPECT_EQ(rig.audio->sounds, (std::vector<std::u16string>{u"3.WAV", u"2.WAV", u"1.WAV", u"0.WAV"}));
    }
}

TEST(krRushCountdown, SoundsPlayAtTheEffectsVolumeAndWithoutADeviceTheStepsGoOn)
{
    Countdown rig;
    EffectsVolumeGroup().SetVolume(0.5f);
    rig.Start();
    rig.Steps(0.25f, 1);
    // The volume is read back rather than taken as 0.5, in case the group does not store the value
    // exactly. It is restored before any ASSERT, so a failure cannot leave the effects quieter for
    // later tests.
    const float halved = EffectsVolumeGroup().GetVolume();
    EffectsVolumeGroup().SetVolume(1.0f);
    ASSERT_EQ(rig.audio->volumes.size(), 1u);
    EXPECT_EQ(rig.audio->volumes[0], halved);
    EXPECT_LT(halved, EffectsVolumeGroup().GetVolume());

    // With the device gone, the countdown goes on from 2.75. With dt 1, the updates run 2.75 to
    // 1.75 (plays 2), then to 0.75 (plays 1), then to -0.25 (plays 0 and starts).
    krEngine::Global().ReleaseDevices();
    rig.audio = nullptr;
    EXPECT_EQ(rig.Steps(1.0f, 3), (std::vector<std::string>{"2@1", "1@2", "0@3", "start@3"}));
}

TEST(krRushCountdown, SkipCountDownJumpsToTheStartOnce)
{
    Countdown rig;
    Countdown::SetSkip(true);
    rig.Start();
    // The skip jumps straight to zero on the first update. The four updates after it add nothing,
    // so the start still runs once.
    const std::vector<std::string> steps = rig.Steps(1.0f / 60.0f, 5);
    Countdown::SetSkip(false);
    EXPECT_EQ(steps, (std::vector<std::string>{"0@1", "start@1"}));
    EXPECT_EQ(rig.audio->sounds, std::vector<std::u16string>{u"0.WAV"});

    // Already at or below zero: nothing changes.
    Countdown::SetSkip(true);
    // With skip on and the value already at or below zero, no jump happens: the value only falls
    // by dt.
    const float before = rig.start->countdown;
    EXPECT_TRUE(rig.Steps(0.25f, 1).empty());
    Countdown::SetSkip(false);
    EXPECT_EQ(rig.start->countdown, before - 0.25f);
}

TEST(krRushCountdown, TheStartMessageSetsTheValueWhateverItWas)
{
    // A new node starts at -1.
    Countdown fresh;
    EXPECT_EQ(fresh.start->countdown, -1.0f);
    EXPECT_TRUE(fresh.Steps(0.25f, 8).empty()) << "a new node is past zero and falls idle";

    float value = 1.5f;
    // Starting from 1.5 skips steps 3 and 2. With dt 1/60, the value reaches 1.0 before update 31
    // and reaches 0 at update 91.
    krSendMessage<krRushStartMessage>(*fresh.start, value);
    EXPECT_EQ(fresh.Steps(1.0f / 60.0f, 120), (std::vector<std::string>{"1@31", "0@91", "start@91"}));

    // A running countdown sent below idle stops; its drivers stay held.
    Countdown running;
    running.Start();
    // After two updates the value is 2.5.
    running.Steps(0.25f, 2);
    value = -5.0f;
    krSendMessage<krRushStartMessage>(*running.start, value);
    EXPECT_TRUE(running.Steps(0.25f, 20).empty());

    Countdown idle;
    idle.start->countdown = krRushStart::kIdleCountdown;
    EXPECT_TRUE(idle.Steps(0.25f, 1).empty());
    // An idle value still loses dt on each update but plays nothing.
    EXPECT_EQ(idle.start->countdown, -2.25f) << "idle values keep falling";
}

TEST(krRushCountdown, AStartedNodeCountsDownEvenWhenDisabledAndFiresWithoutDrivers)
{
    Countdown rig;
    rig.Start();
    // The node is disabled only after its countdown has started.
    rig.start->enabled = 0;
    EXPECT_EQ(rig.Steps(1.0f, 4), (std::vector<std::string>{"3@1", "2@2", "1@3", "0@3", "start@3"}));
    // The relay is told the start node's own entity id.
    EXPECT_EQ(rig.relay->heard, std::vector<int32_t>{rig.start->GetEntityId()});
}

TEST(krRushCountdown, AScriptWithoutAHUDTablePrintsItsErrorAndTheStepsGoOn)
{
    Countdown rig;
    // Clearing the HUD table makes the script's HUD calls fail.
    rig.Run("HUD = nil");
    RecordingSink console;
    // The sink must be removed before the rig is destroyed, because it is a local object.
    krConsoleHub::Global()->AddSink(&console);
    rig.Start();
    rig.Steps(3.5f, 1);
    krConsoleHub::Global()->RemoveSink(&console);
    // All four sounds still play, and the link fires once, despite the script error.
    EXPECT_EQ(rig.audio->sounds.size(), 4u);
    EXPECT_EQ(FiringLog(), std::vector<int32_t>{rig.relay->GetEntityId()});
    EXPECT_FALSE(console.lines.empty());
}

} // namespace
