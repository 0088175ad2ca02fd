#include "engine/core/scene/krScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

constexpr float kStep = 1.0f / 60.0f;

struct Firing
{
    int id;
    uint32_t tick;
    bool operator==(const Firing&) const = default;
};

// One scheduled callback: records when it ran, then does its optional extra work.
struct Probe
{
    std::vector<Firing>* runs;
    int id;
    std::function<void(krScheduler&)> then;
};

void Record(void* object, krScheduler& scheduler)
{
    auto* probe = static_cast<Probe*>(object);
    probe->runs->push_back({probe->id, scheduler.CurrentTick()});
    if (probe->then) probe->then(scheduler);
}

class SchedulerTest : public ::testing::Test
{
protected:
    // A pointer, so that a test can start again with a fresh one.
    std::unique_ptr<krScheduler> scheduler = std::make_unique<krScheduler>();
    std::deque<Probe> probes;
    std::vector<Firing> runs;

    Probe* NewProbe(int id, std::function<void(krScheduler&)> then = {})
    {
        return &probes.emplace_back(Probe{&runs, id, std::move(then)});
    }

    krScheduledEventHandle Add(int id, uint32_t delay, std::function<void(krScheduler&)> then = {})
    {
        return scheduler->ScheduleIn(NewProbe(id, std::move(then)), &Record, delay);
    }

    void RunTicks(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
            scheduler->Tick(kStep);
    }

    std::vector<int> IdsRun() const
    {
        std::vector<int> ids;
        for (const Firing& firing : runs)
            ids.push_back(firing.id);
        return ids;
    }
};

// The N-th Tick call runs tick N - 1, so an event with delay d runs in call d + 1.
TEST_F(SchedulerTest, EachDelayRunsOnceInItsTickCall)
{
    struct Case
    {
        uint32_t delay;
        uint32_t tick;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {511, 511}, // last tick the wheel reaches directly
        {512, 512}, // first far tick: migrates on the next Tick, runs in call 513
        {513, 513},
        {600, 600}, // shares a sequence counter with 600 + 65536 in a per-residue scheme
        {65535, 65535},
        {65536, 65536},
        {600 + 65536, 66136},
        {131072 + 7, 131079}, // must not get stuck behind an earlier far tick
        {0xFFFFFFFFu, 0},     // -1 from signed arithmetic: already due
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        Add(i, cases[i].delay);

    RunTicks(131080);

    std::vector<Firing> expected;
    for (int i = 0; i < int(std::size(cases)); ++i)
        expected.push_back({i, cases[i].tick});
    std::sort(runs.begin(), runs.end(), [](const Firing& a, const Firing& b) { return a.id < b.id; });
    EXPECT_EQ(runs, expected);
}

TEST_F(SchedulerTest, DelayZeroFromAHandlerRunsInTheSameTickAfterTheOthers)
{
    Add(1, 5, [&](krScheduler&) { Add(3, 0); });
    Add(2, 5);
    RunTicks(6);
    EXPECT_EQ(runs, (std::vector<Firing>{{1, 5}, {2, 5}, {3, 5}}));
}

TEST_F(SchedulerTest, AHandlerCancelsLaterEventsOfItsTickAndItselfHarmlessly)
{
    krScheduledEventHandle self{}, later{};
    self = Add(1, 2,
               [&](krScheduler& s)
               {
                   s.Cancel(later);
                   s.Cancel(self);
               });
    later = Add(2, 2);
    Add(3, 2);
    RunTicks(3);
    EXPECT_EQ(IdsRun(), (std::vector<int>{1, 3}));
}

TEST_F(SchedulerTest, FarEventsOfOneTickAreNumberedInOrderAndCancelByHandle)
{
    // Cancel the middle one while it is still far, and again after it moved into the wheel.
    for (uint32_t cancelAtTick : {0u, 200u})
    {
        SCOPED_TRACE(cancelAtTick);
        scheduler = std::make_unique<krScheduler>();
        runs.clear();
        const krScheduledEventHandle handles[] = {Add(0, 600), Add(1, 600), Add(2, 600)};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(handles[i].tick, 600u) << i;
        EXPECT_EQ(handles[0].index, 0);
        EXPECT_EQ(handles[1].index, 1);
        EXPECT_EQ(handles[2].index, 2);

        RunTicks(cancelAtTick);
        scheduler->Cancel(handles[1]);
        RunTicks(601 - cancelAtTick);
        EXPECT_EQ(runs, (std::vector<Firing>{{0, 600}, {2, 600}}));
    }
}

TEST_F(SchedulerTest, FarTicksAWholeCounterRangeApartKeepDistinctNumbers)
{
    const uint32_t near = 1000, far = 1000 + 65536;
    const krScheduledEventHandle first = Add(1, far);
    const krScheduledEventHandle nearOne = Add(2, near);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(nearOne.index, 0);

    RunTicks(near - 100); // the near tick has moved into the wheel
    const krScheduledEventHandle second = Add(3, far - scheduler->CurrentTick());
    EXPECT_EQ(second.tick, far);
    EXPECT_EQ(second.index, 1);

    scheduler->Cancel(nearOne);
    RunTicks(far + 1 - scheduler->CurrentTick());
    EXPECT_EQ(runs, (std::vector<Firing>{{1, far}, {3, far}}));
}

TEST_F(SchedulerTest, CancelWithAPastOrUnknownHandleChangesNothing)
{
    const krScheduledEventHandle done = Add(1, 3);
    RunTicks(4);
    // Same slot, same position, one turn of the wheel later.
    const krScheduledEventHandle reused = Add(2, 3 + 512 - scheduler->CurrentTick());
    ASSERT_EQ(reused.tick % 512, done.tick % 512);
    ASSERT_EQ(reused.index, done.index);

    scheduler->Cancel(done);
    scheduler->Cancel({scheduler->CurrentTick() + 5, 99});
    scheduler->Cancel({scheduler->CurrentTick() + 5, -1});
    scheduler->Cancel({scheduler->CurrentTick() + 2000, 7});
    EXPECT_EQ(scheduler->FindEvent(scheduler->CurrentTick() + 2000, 7), nullptr);

    RunTicks(512);
    EXPECT_EQ(runs, (std::vector<Firing>{{1, 3}, {2, 515}}));
}

// Its owner moves a pending event to another object, near in the wheel or far in
// the ordered store; once its tick has come there is nothing to move.
TEST_F(SchedulerTest, APendingEventCanBeMovedToAnotherObject)
{
    const krScheduledEventHandle nearOne = Add(1, 3);
    const krScheduledEventHandle farOne = Add(2, 600);
    scheduler->FindPending(nearOne)->object = NewProbe(3);
    scheduler->FindPending(farOne)->object = NewProbe(4);
    EXPECT_EQ(scheduler->FindPending({scheduler->CurrentTick() + 5, 0}), nullptr);
    RunTicks(601);
    EXPECT_EQ(runs, (std::vector<Firing>{{3, 3}, {4, 600}}));
    EXPECT_EQ(scheduler->FindPending(nearOne), nullptr);
    EXPECT_EQ(scheduler->FindPending(farOne), nullptr);
}

TEST_F(SchedulerTest, TimeIsTheTickCountTimesTheStep)
{
    RunTicks(512);
    EXPECT_EQ(scheduler->CurrentTick(), 512u);
    EXPECT_EQ(scheduler->Time(), float(512u) * kStep);
}

TEST_F(SchedulerTest, CrowdedTickKeepsEveryEventOnceAndInOrder)
{
    const int count = 5000; // one slot grows to thousands of entries
    std::vector<krScheduledEventHandle> nearHandles, farHandles;
    // The first one appends during the run, into the spill that is being walked.
    nearHandles.push_back(Add(0, 10, [&](krScheduler&) { Add(-1, 0); }));
    for (int i = 1; i < count; ++i)
        nearHandles.push_back(Add(i, 10));
    for (int i = 0; i < count; ++i)
        farHandles.push_back(Add(count + i, 1000));
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ(nearHandles[i].index, i);
        ASSERT_EQ(farHandles[i].index, i);
    }

    scheduler->Cancel(nearHandles[100]);
    scheduler->Cancel(nearHandles[4500]);
    RunTicks(600); // the far tick is in the wheel now
    scheduler->Cancel(farHandles[4700]);
    RunTicks(401);

    std::vector<int> expected;
    for (int i = 0; i < count; ++i)
        if (i != 100 && i != 4500) expected.push_back(i);
    expected.push_back(-1);
    for (int i = 0; i < count; ++i)
        if (i != 4700) expected.push_back(count + i);
    EXPECT_EQ(IdsRun(), expected);
}

TEST_F(SchedulerTest, ScheduleForANearOrPastTickUsesTheWheel)
{
    RunTicks(10);
    const int nearIndex = scheduler->Schedule(NewProbe(1), &Record, 15);
    scheduler->Schedule(NewProbe(2), &Record, 3); // already past: runs at once
    const int cancelled = scheduler->Schedule(NewProbe(3), &Record, 15);
    scheduler->Cancel({15, cancelled});
    Add(4, 1000); // a far event is not held up by any of them
    RunTicks(1001);
    EXPECT_EQ(nearIndex, 0);
    EXPECT_EQ(runs, (std::vector<Firing>{{2, 10}, {1, 15}, {4, 1010}}));
}

} // namespace
