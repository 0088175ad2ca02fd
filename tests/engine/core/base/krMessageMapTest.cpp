/*
 * Tests the per-class message tables. Each KR_CLASS fills its own table in DeclareMessages through
 * krMessageDeclarer. HandleMessage looks an id up in the object's class table, then in its bases'
 * tables, and calls the handler with the payload record, its size and two connection values. A
 * call returns 1 when a handler ran, and 0 for unknown, zero, negative or reserved-only ids, or
 * for a payload shorter than its record. Later tests check that tables are filled once however
 * many objects are built, and that threads racing to build a table or dispatching together get
 * single-thread results.
 */
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace
{
// Each message type names its payload type; TestBare's void means it carries no record.
KR_MESSAGE_CLASS(TestPing, int32_t)
KR_MESSAGE_CLASS(TestPong, int32_t)
KR_MESSAGE_CLASS(TestBare, void)

class Base : public krMessageReceiver
{
    // Names the class and its base; IsKindOf and the table search follow this chain.
    KR_CLASS(Base, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Base>& messages)
    {
        messages.Handle<TestPing, &Base::OnPing>();
        messages.Handle<krUpdate, &Base::OnUpdate>();
        messages.Handle<TestBare, &Base::OnBare>();
    }
    // Virtual, so a subclass override runs through Base's entry, as Overrider shows.
    virtual void OnPing(const int32_t& value) { log.push_back(value); }
    // Gets the record, the payload size and both connection values: the update test logs 41, 16,
    // 3, 4.
    void OnUpdate(const krUpdateData& update, int32_t size, int32_t connection1, int32_t connection2)
    {
        log.insert(log.end(), {update.stepCounter, size, connection1, connection2});
    }
    void OnBare() { log.push_back(-1); }
    std::vector<int32_t> log;
};

// Replaces Base's ping handler for its own objects and adds pong.
class Derived : public Base
{
    KR_CLASS(Derived, Base)
public:
    static void DeclareMessages(krMessageDeclarer<Derived>& messages)
    {
        // Shadows Base's ping entry for Derived objects: ping 2 logs 1002, not 2.
        messages.Handle<TestPing, &Derived::OnOwnPing>();
        messages.Handle<TestPong, &Derived::OnPong>();
    }
    void OnOwnPing(const int32_t& value) { log.push_back(1000 + value); }
    void OnPong(const int32_t& value) { log.push_back(2000 + value); }
};

// Overrides the virtual handler without a table of its own.
class Overrider : public Base
{
public:
    // Without KR_CLASS, Overrider dispatches through Base's table, whose ping entry ends up here:
    // 3 logs 3003.
    void OnPing(const int32_t& value) override { log.push_back(3000 + value); }
};

// Declares no messages, so its own table is empty.
class Silent : public krMessageReceiver
{
    KR_CLASS(Silent, krMessageReceiver)
};

// Returns what krSendMessage returns: 1 when a handler ran, 0 otherwise.
int32_t PingReceiver(krMessageReceiver& r, int32_t value)
{
    return krSendMessage<TestPing>(r, value);
}
} // namespace

TEST(krMessageMap, OwnTableFirstThenBases)
{
    Base base;
    Derived derived;
    Overrider overrider;
    int32_t pong = 5;
    EXPECT_EQ(PingReceiver(base, 1), 1);
    EXPECT_EQ(PingReceiver(derived, 2), 1);
    EXPECT_EQ(PingReceiver(overrider, 3), 1);
    EXPECT_EQ(krSendMessage<TestPong>(derived, pong), 1);
    // Base has no pong entry, so nothing runs and 0 comes back.
    EXPECT_EQ(krSendMessage<TestPong>(base, pong), 0);
    EXPECT_EQ(base.log, (std::vector<int32_t>{1}));
    EXPECT_EQ(derived.log, (std::vector<int32_t>{1002, 2005}));
    EXPECT_EQ(overrider.log, (std::vector<int32_t>{3003}));
    // Derived finds krUpdate through Base's table.
    EXPECT_EQ(derived.HandlesMessage(krUpdate::ClassId), 1);
    EXPECT_EQ(base.HandlesMessage(TestPong::ClassId), 0);
}

TEST(krMessageMap, IdentityFollowsTheClassChain)
{
    Derived derived;
    krMessageReceiver& r = derived;
    EXPECT_TRUE(r.GetClassName().EqualsW(u"Derived"));
    EXPECT_EQ(r.GetClassId(), ComputeClassId("Derived"));
    EXPECT_TRUE(r.IsKindOf(Derived::ClassId));
    EXPECT_TRUE(r.IsKindOf(Base::ClassId));
    EXPECT_FALSE(r.IsKindOf(Silent::ClassId));
    // The kind check goes up the chain only, never down.
    EXPECT_FALSE(Base().IsKindOf(Derived::ClassId));
}

TEST(krMessageMap, PayloadSizeAndConnectionReachTheHandler)
{
    Base base;
    // The record holds step counter 41, which the handler logs first.
    krUpdateData update{{0.5f, 2.0f, 1}, 41};
    EXPECT_EQ(krSendMessage<krUpdate>(base, update, 3, 4), 1);
    EXPECT_EQ(base.log, (std::vector<int32_t>{41, 16, 3, 4}));
}

TEST(krMessageMap, PayloadShorterThanItsRecordRunsNothing)
{
    Base base;
    krUpdateData update{};
    // 12 bytes is short of the 16 the handler saw above, so nothing runs.
    EXPECT_EQ(base.HandleMessage(krUpdate::ClassId, &update, 12, 0, 0), 0);
    // A null record is refused even with the right size.
    EXPECT_EQ(base.HandleMessage(TestPing::ClassId, nullptr, 4, 0, 0), 0);
    // A message without a record needs no data.
    EXPECT_EQ(base.HandleMessage(TestBare::ClassId, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(base.log, (std::vector<int32_t>{-1}));
}

namespace
{
KR_MESSAGE_CLASS(TestFlag, int32_t)

// Handlers by reference and by value register without forwarders; a derived
// class's override of a virtual one runs.
class ByReference : public krMessageReceiver
{
    KR_CLASS(ByReference, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ByReference>& messages)
    {
        messages.Handle<TestPing, &ByReference::OnPing>();
        messages.Handle<TestPong, &ByReference::OnPong>();
        messages.Handle<krUpdate, &ByReference::OnUpdate>();
        messages.Handle<TestFlag, &ByReference::OnFlag>();
    }
    // A non-const reference lets the handler write back into the sender's value: 1 becomes 101.
    virtual void OnPing(int32_t& value) { value += 100; }
    virtual void OnPong(const int32_t& value) { log.push_back(value); }
    void OnUpdate(const krUpdateData& update, int32_t size, int32_t connection1, int32_t connection2)
    {
        log.insert(log.end(), {update.stepCounter, size, connection1, connection2});
    }
    // Takes the record's value, never the truth of its address.
    void OnFlag(bool set) { log.push_back(set ? 1 : 0); }
    std::vector<int32_t> log;
};

class ByReferenceOverrider : public ByReference
{
public:
    // Replaces the virtual pong handler, so 7 logs as -7.
    void OnPong(const int32_t& value) override { log.push_back(-value); }
};
} // namespace

TEST(krMessageMap, ReferenceAndValueHandlersGetTheRecord)
{
    ByReferenceOverrider receiver;
    int32_t ping = 1;
    int32_t pong = 7;
    int32_t flag = 0;
    krUpdateData update{{0.5f, 2.0f, 1}, 41};
    EXPECT_EQ(krSendMessage<TestPing>(receiver, ping), 1);
    EXPECT_EQ(ping, 101);
    EXPECT_EQ(krSendMessage<TestPong>(receiver, pong), 1);
    EXPECT_EQ(krSendMessage<krUpdate>(receiver, update, 3, 4), 1);
    EXPECT_EQ(krSendMessage<TestFlag>(receiver, flag), 1);
    // Ping logs nothing, having changed its value instead; the bool handler logs 0 for flag 0.
    EXPECT_EQ(receiver.log, (std::vector<int32_t>{-7, 41, 16, 3, 4, 0}));
    // The size checks hold for reference handlers too.
    EXPECT_EQ(receiver.HandleMessage(TestPong::ClassId, nullptr, 4, 0, 0), 0);
    EXPECT_EQ(receiver.HandleMessage(krUpdate::ClassId, &update, 12, 0, 0), 0);
}

TEST(krMessageMap, UnknownZeroAndNegativeIdsRunNothing)
{
    Silent silent;
    Base base;
    int32_t value = 0;
    // Zero, a negative id and an id with no handler each run nothing on both receivers.
    for (int32_t id : {0, -5, TestPong::ClassId})
    {
        EXPECT_EQ(silent.HandleMessage(id, &value, 4, 0, 0), 0) << id;
        EXPECT_EQ(base.HandleMessage(id, &value, 4, 0, 0), 0) << id;
        EXPECT_EQ(silent.HandlesMessage(id), 0) << id;
    }
    EXPECT_TRUE(base.log.empty());
    EXPECT_EQ(Silent::MessageMap().OwnEntryCount(), 0);
}

TEST(krMessageMap, AlternatingMessagesGiveTheSameResultsAsWithoutTheCache)
{
    Derived derived;
    int32_t ping = 1, pong = 2;
    for (int i = 0; i < 3; ++i)
    {
        // Alternating ids means consecutive lookups never hit the same entry; the log must still
        // interleave 1001 and 2002.
        krSendMessage<TestPing>(derived, ping);
        krSendMessage<TestPong>(derived, pong);
    }
    EXPECT_EQ(derived.log, (std::vector<int32_t>{1001, 2002, 1001, 2002, 1001, 2002}));
}

TEST(krMessageMap, ManyConstructionsLeaveOneEntryPerMessage)
{
    for (int i = 0; i < 50; ++i)
    {
        Derived derived;
        Derived copy(derived);
    }
    // Fifty constructions and copies still leave Base with its three entries (ping, update, bare)
    // and Derived with two.
    EXPECT_EQ(Base::MessageMap().OwnEntryCount(), 3);
    EXPECT_EQ(Derived::MessageMap().OwnEntryCount(), 2);
}

namespace
{
// Eight distinct message ids without eight declarations.
template <int N> struct RaceMessage
{
    using Payload = int32_t;
    // Each N gives its own id, 100 + N, so RaceMessage<0> and RaceMessage<7> are 100 and 107.
    static constexpr int32_t ClassId = 100 + N;
};

// Constructed for the first time only by the race below.
class Racer : public krMessageReceiver
{
    KR_CLASS(Racer, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Racer>& messages)
    {
        messages.Handle<RaceMessage<0>, &Racer::On>();
        messages.Handle<RaceMessage<1>, &Racer::On>();
        messages.Handle<RaceMessage<2>, &Racer::On>();
        messages.Handle<RaceMessage<3>, &Racer::On>();
        messages.Handle<RaceMessage<4>, &Racer::On>();
        messages.Handle<RaceMessage<5>, &Racer::On>();
        messages.Handle<RaceMessage<6>, &Racer::On>();
        messages.Handle<RaceMessage<7>, &Racer::On>();
    }
    // A pointer handler receives the record's address.
    void On(int32_t* value) { sum += *value; }
    int32_t sum = 0;
};
} // namespace

TEST(krMessageMap, ThreadsRacingTheFirstConstructionLeaveOneEntryPerMessage)
{
    constexpr int kThreads = 4;
    std::latch start(kThreads);
    std::vector<int32_t> sums(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // The latch holds each thread until all four arrive, so the first constructions
                // overlap.
                start.arrive_and_wait();
                Racer racer;
                int32_t one = 1;
                krSendMessage<RaceMessage<0>>(racer, one);
                krSendMessage<RaceMessage<7>>(racer, one);
                sums[t] = racer.sum;
            });
    for (auto& thread : threads)
        thread.join();
    // Four threads filling the table at once still leave one entry per declared message.
    EXPECT_EQ(Racer::MessageMap().OwnEntryCount(), 8);
    for (int32_t sum : sums)
        EXPECT_EQ(sum, 2);
}

namespace
{
// First used by the test below, so its table is built while threads race to use it.
class ThreadedDerived : public Derived
{
    KR_CLASS(ThreadedDerived, Derived)
public:
    static void DeclareMessages(krMessageDeclarer<ThreadedDerived>& messages)
    {
        messages.Handle<TestBare, &ThreadedDerived::OnBare>();
    }
};
} // namespace

TEST(krMessageMap, SeveralThreadsDispatchAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::latch start(kThreads);
    // One byte a thread: the bits of a vector<bool> share words between threads.
    std::vector<char> right(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread has its own receivers; only the class tables are shared.
                ThreadedDerived derived;
                Base base;
                krMessageReceiver* receivers[] = {&derived, &base};
                start.arrive_and_wait();
                int32_t ping = 1, pong = 2;
                for (int i = 0; i < kRounds; ++i)
                    for (krMessageReceiver* receiver : receivers)
                    {
                        krSendMessage<TestPing>(*receiver, ping);
                        krSendMessage<TestPong>(*receiver, pong);
                        receiver->HandleMessage(TestBare::ClassId, nullptr, 0, 0, 0);
                    }
                // Derived logs three entries a round: 1001, 2002 and -1. Base logs two, 1 and -1,
                // as it has no pong entry.
                bool ok = derived.log.size() == size_t(3 * kRounds) && base.log.size() == size_t(2 * kRounds);
                for (int i = 0; ok && i < kRounds; ++i)
                    ok = derived.log[size_t(3 * i)] == 1001 && derived.log[size_t(3 * i + 1)] == 2002 &&
                         derived.log[size_t(3 * i + 2)] == -1 && base.log[size_t(2 * i)] == 1 &&
                         base.log[size_t(2 * i + 1)] == -1;
                right[size_t(t)] = ok;
            });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(right[size_t(t)]) << t;
    // Base's handlers reach the derived class through its own table.
    EXPECT_EQ(ThreadedDerived::MessageMap().OwnEntryCount(), 1);
    // The chain declares six handlers: one here, two in Derived and three in Base. Ping and bare
    // each appear twice, so four distinct ids remain.
    EXPECT_EQ(ThreadedDerived::MessageMap().EntryCount(), 4);
}

namespace
{
// Keeps a place for pong before its handler exists, and declares ping twice.
class Reserving : public krMessageReceiver
{
    KR_CLASS(Reserving, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Reserving>& messages)
    {
        // Reserving pong puts its id first in the order with no handler behind it.
        messages.Reserve<TestPong>();
        messages.Handle<TestPing, &Reserving::OnPing>();
        messages.Reserve<TestBare>();
        messages.Handle<TestBare, &Reserving::OnBare>();
        // Declaring ping again adds no second place.
        messages.Handle<TestPing, &Reserving::OnPing>();
    }
    void OnPing(const int32_t& value) { log.push_back(value); }
    void OnBare() { log.push_back(-1); }
    std::vector<int32_t> log;
};
} // namespace

TEST(krMessageMap, AReservedPlaceKeepsTheOrderAndHandlesNothingUntilDeclared)
{
    Reserving reserving;
    // Ids come in the order of their first mention.
    const std::span<const int32_t> ids = Reserving::MessageMap().OwnIds();
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()),
              (std::vector<int32_t>{TestPong::ClassId, TestPing::ClassId, TestBare::ClassId}));
    // Only ping and bare have handlers; the reserved pong is not counted.
    EXPECT_EQ(Reserving::MessageMap().OwnEntryCount(), 2);
    EXPECT_EQ(reserving.HandlesMessage(TestPong::ClassId), 0);
    int32_t value = 5;
    EXPECT_EQ(krSendMessage<TestPong>(reserving, value), 0);
    EXPECT_EQ(krSendMessage<TestPing>(reserving, value), 1);
    uint8_t none = 0;
    // A one-byte record for the record-less bare message is still handled.
    EXPECT_EQ(reserving.HandleMessage(TestBare::ClassId, &none, 1, 0, 0), 1);
    EXPECT_EQ(reserving.log, (std::vector<int32_t>{5, -1}));
    // A class that declares nothing has no ids.
    EXPECT_TRUE(Silent::MessageMap().OwnIds().empty());
}
