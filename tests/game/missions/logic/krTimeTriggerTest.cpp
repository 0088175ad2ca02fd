/*
 * Exercises the countdown node. A trigger message starts or restarts it, each update message
 * subtracts the step time, and when the time runs out it fires its links once with its own id as
 * instigator. TimeRig wires one timer to one relay, counts update steps until the relay hears
 * something, and asks for the time as text in a given format. The read test checks which stored
 * times are kept and that links load with either read flag.
 */
#include "game/missions/logic/krTimeTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

struct TimeRig : MissionRig
{
    TimeRig()
    {
        timer = Add<krTimeTrigger>();
        next = Add<TestRelay>();
        timer->links = {next->GetEntityId()};
    }
    // The default instigator 3 is never what the relay hears, since the timer passes on its own
    // id.
    void Start(int32_t instigator = 3) { krSendMessage<krTriggerMessage>(*timer, instigator); }
    // The steps until the links fire, at most limit.
    int32_t StepsToFire(float step, int32_t limit = 100)
    {
        // Returns the 1-based step at which the relay heard a firing, or 0 if none came within
        // limit, so 0 also means stopped.
        for (int32_t i = 1; i <= limit; ++i)
        {
            krUpdateData update{};
            update.stepTime = step;
            const size_t before = next->heard.size();
            krSendMessage<krUpdate>(*timer, update);
            if (next->heard.size() != before) return i;
        }
        return 0;
    }
    krString Text(int32_t format)
    {
        // The text starts as before, so a format the timer ignores leaves it unchanged.
        krTriggerTextData request{krString(u"before"), format};
        krSendMessage<krTriggerText>(*timer, request);
        return request.text;
    }
    krTimeTrigger* timer;
    TestRelay* next;
};

TEST(krTimeTrigger, FiresWithItsOwnIdWhenTheTimeRunsOut)
{
    TimeRig rig;
    rig.timer->time = 2.5f;
    EXPECT_EQ(rig.StepsToFire(0.5f, 10), 0) << "stopped until fired";
    rig.Start();
    // 2.5 seconds at 0.5 per step runs out on the fifth step.
    EXPECT_EQ(rig.StepsToFire(0.5f), 5);
    EXPECT_EQ(rig.next->heard, std::vector<int32_t>{rig.timer->GetEntityId()});
    EXPECT_EQ(rig.StepsToFire(0.5f, 10), 0) << "once";

    rig.timer->time = 0.0f;
    rig.Start();
    // A zero time fires on the first update after the start.
    EXPECT_EQ(rig.StepsToFire(0.5f), 1);
}

TEST(krTimeTrigger, AFiringRestartsAndAResetStops)
{
    TimeRig rig;
    rig.timer->time = 3.0f;
    rig.Start();
    // One step of 1.0 leaves 2 seconds. The second start resets the count to the full 3, so three
    // more steps are needed, and there is still only one firing.
    EXPECT_EQ(rig.StepsToFire(1.0f, 1), 0);
    rig.Start();
    EXPECT_EQ(rig.StepsToFire(1.0f), 3);
    EXPECT_EQ(rig.next->heard.size(), 1u);

    rig.Start();
    uint8_t unused = 0;
    krSendMessage<krTriggerReset>(*rig.timer, unused);
    EXPECT_EQ(rig.StepsToFire(1.0f, 10), 0);
    rig.Start();
    EXPECT_EQ(rig.StepsToFire(1.0f), 3);
}

TEST(krTimeTrigger, ARunningCountdownFiresWhileDisabled)
{
    TimeRig rig;
    rig.timer->time = 1.0f;
    rig.Start();
    rig.timer->enabled = 0;
    EXPECT_EQ(rig.StepsToFire(0.5f), 2);
    rig.Start();
    EXPECT_EQ(rig.StepsToFire(0.5f, 10), 0) << "a disabled node does not start";
}

TEST(krTimeTrigger, TellsTheTimeInTenthsOrInMinutes)
{
    TimeRig rig;
    rig.timer->time = 30.0f;
    rig.timer->remaining = 12.4f;
    // Format 0 is elapsed time, 30 - 12.4 = 17.6; 1 is the remaining time; 2 is elapsed over
    // total; 3 is not handled.
    EXPECT_EQ(rig.Text(0).View(), u"17.6");
    EXPECT_EQ(rig.Text(1).View(), u"12.4");
    EXPECT_EQ(rig.Text(2).View(), u"17.6/30.0");
    EXPECT_EQ(rig.Text(3).View(), u"before");
    rig.timer->time = 90.0f;
    rig.timer->remaining = 65.0f;
    // At 90 seconds the same formats switch to minutes: elapsed 90 - 65 = 25 s shows as 0:25, and
    // remaining 65 shows as 1:05.
    EXPECT_EQ(rig.Text(0).View(), u"0:25");
    EXPECT_EQ(rig.Text(1).View(), u"1:05");
    EXPECT_EQ(rig.Text(2).View(), u"0:25/1:30");
    rig.timer->time = 1e30f;
    rig.timer->remaining = 0.0f;
    EXPECT_EQ(rig.Text(1).View(), u"0:00");
    // An elapsed time of 1e30 seconds saturates the minutes at the largest int32 value.
    EXPECT_EQ(rig.Text(0).View(), u"2147483647:59");
}

TEST(krTimeTrigger, ReadsItsTimeAndAlwaysItsBasePart)
{
    // NaN, the infinities and negative times read as 0, while a large finite value is kept.
    const std::pair<float, float> cases[] = {
        {2.5f, 2.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {-5.0f, 0.0f},
        {1e30f, 1e30f},
    };
    for (const auto& [stored, read] : cases)
        for (const uint8_t flag : {uint8_t(0), uint8_t(1)})
        {
            MissionRig rig;
            mission::DumpBuilder dump;
            dump.Header(86, 1).NewObject(0, krTimeTrigger::ClassId).Float(stored);
            dump.BasePart(1).NewObject(1, TestRelay::ClassId).BasePart(0);
            ASSERT_EQ(rig.Load(dump.Bytes(), flag).size(), 1u);
            const krTimeTrigger* timer = rig.Get<krTimeTrigger>(0x10000);
            EXPECT_EQ(timer->time, read) << stored;
            EXPECT_EQ(timer->remaining, 0.0f);
            // Links load with flag 0 too, unlike the start node's pre-read.
            EXPECT_EQ(timer->links, std::vector<int32_t>{0x10001}) << int(flag);
        }
}

} // namespace
