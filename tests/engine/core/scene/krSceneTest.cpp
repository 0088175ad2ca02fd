/*
 * Tests krScene's id handout, ownership and detaching, broadcasts that delete or add entities
 * while they run, class lookups, console dumps, teardown and its main-thread checks. Most tests
 * build Probe, LoudProbe or Mute entities from the test entities header. Those entities and a
 * RecordingListener write each event into a Journal. A test calls Take just before the step it
 * examines and then compares the exact sequence that step logged. Fixture tests share
 * SceneFixture's scene, whose first automatic id is 3, so fixture entities added without an id get
 * 3, 4, 5 and so on. ConsoleLines captures the console's messages so tests can compare refusal
 * texts.
 */
#include "engine/core/scene/krScene.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krListenerList.h"
#include "tests/engine/core/scene/krSceneTestEntities.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace scenetest
{

namespace
{
// Sends TestPing with a zero payload. It returns the broadcast's result, which the tests treat as
// the number of handlers that ran.
int32_t Ping(krScene& scene)
{
    int32_t value = 0;
    return scene.Broadcast<TestPing>(value);
}

// Console lines of the program's hub while it lives.
class ConsoleLines : public RecordingSink
{
public:
    // The sink is registered in the constructor, so `lines` holds only what was written after the
    // object was made. Tests read `lines.back()` for the latest message.
    ConsoleLines() { krConsoleHub::Global()->AddSink(this); }
};

// An id source stuck on one id.
class StuckScene : public krScene
{
public:
    StuckScene() : krScene(7) {}
    // Every automatic id is 7. Once 7 is taken, the scene can find no free id.
    uint32_t NextId() override { return 7; }
};

TEST(krScene, AddingSetsOwnerAndIdThenTellsListenersThenTheEntity)
{
    Journal journal;
    TestScene scene(1000);
    RecordingListener listener(&journal);
    scene.AddListener(&listener);
    // Empties the journal so the comparison below sees only what the add itself logged.
    Take(journal);

    auto aOwned = std::make_unique<Probe>("a", &journal);
    auto* a = aOwned.get();
    // The first automatic id equals the constructor's 1000. The journal shows the listener hears
    // "added" before the entity hears krSceneAdd.
    EXPECT_EQ(scene.AddEntity(std::move(aOwned)), 1000);
    EXPECT_EQ(a->GetOwnerScene(), &scene);
    EXPECT_EQ(a->GetEntityId(), 1000);
    EXPECT_EQ(scene.GetEntity(1000), a);
    EXPECT_EQ(Take(journal), (Journal{"added a", "add a"}));

    // An explicit id raises the next one past it; a lower one leaves it.
    EXPECT_TRUE(scene.AddEntityWithId(std::make_unique<Probe>("b", &journal), 5000));
    // After the 5000 add, the next id is 5001. An explicit 20 lies below that, so the next
    // automatic id stays 5001.
    EXPECT_TRUE(scene.AddEntityWithId(std::make_unique<Probe>("c", &journal), 20));
    EXPECT_EQ(scene.AddEntity(std::make_unique<Probe>("d", &journal)), 5001);

    // Loading announces to the listeners only; the reader sends krSceneAdd later.
    auto loadedOwned = std::make_unique<Probe>("loaded", &journal);
    auto* loaded = loadedOwned.get();
    Take(journal);
    EXPECT_TRUE(scene.LoadEntityWithId(std::move(loadedOwned), 6000));
    EXPECT_EQ(Take(journal), (Journal{"added loaded"}));
    // Sending krSceneAdd by hand reaches the one Probe handler, so the test expects 1.
    EXPECT_EQ(scene.SendSceneAdd(loaded), 1);
    EXPECT_EQ(Take(journal), (Journal{"add loaded"}));

    EXPECT_EQ(scene.GetEntity(0), nullptr);
    EXPECT_EQ(scene.GetEntity(77), nullptr);
    // The static form takes the scene as a pointer and returns null for a null scene.
    EXPECT_EQ(krScene::GetEntity(nullptr, 1000), nullptr);
    // Returns 1 when the entity under that id handles the message. An unknown id gives 0.
    EXPECT_EQ(scene.EntityHandlesMessage(1000, TestPing::ClassId), 1);
    EXPECT_EQ(scene.EntityHandlesMessage(77, TestPing::ClassId), 0);
}

TEST(krScene, TakenIdIsRefusedAndNothingCanOrphanTheHolder)
{
    ConsoleLines console;
    Journal journal;
    TestScene scene;
    RecordingListener listener(&journal);
    scene.AddListener(&listener);
    auto holderOwned = std::make_unique<Probe>("holder", &journal);
    auto* holder = holderOwned.get();
    ASSERT_TRUE(scene.AddEntityWithId(std::move(holderOwned), 42));
    Take(journal);

    // The second one stays in the caller's pointer, untouched and unannounced.
    {
        auto second = std::make_unique<Probe>("second", &journal);
        // A refused add leaves the probe in `second`. That is why the same pointer can be moved
        // again on the next line and checked afterwards.
        EXPECT_FALSE(scene.AddEntityWithId(std::move(second), 42));
        EXPECT_FALSE(scene.LoadEntityWithId(std::move(second), 42));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetOwnerScene(), nullptr);
        EXPECT_EQ(second->GetEntityId(), 0);
        EXPECT_EQ(console.lines.back(), u"krScene: Probe not added, entity id 42 is taken");
        // Id 0 is refused even for a borrowed entity, with its own message.
        EXPECT_FALSE(scene.AddBorrowedEntityWithId(*second, 0));
        EXPECT_EQ(console.lines.back(), u"krScene: Probe not added under entity id 0");
    }
    // Only the destructor at the end of the block shows up. Neither refused add told the listener
    // or the entity anything.
    EXPECT_EQ(Take(journal), (Journal{"~second"}));

    // A member cannot be added again, to this scene or another.
    TestScene other;
    // The holder already has an owner scene, so both scenes refuse it and return 0.
    EXPECT_EQ(scene.AddBorrowedEntity(*holder), 0);
    EXPECT_EQ(other.AddBorrowedEntity(*holder), 0);
    EXPECT_EQ(console.lines.back(), u"krScene: Probe (id 42) not added, it belongs to a scene");

    // An entity of another scene under the same id cannot take the holder out.
    auto strangerOwned = std::make_unique<Probe>("stranger", &journal);
    auto* stranger = strangerOwned.get();
    ASSERT_TRUE(other.AddEntityWithId(std::move(strangerOwned), 42));
    Take(journal);
    // The stranger shares id 42 with the holder but belongs to `other`. Detach returns 0 and
    // delete does nothing, as the empty journal shows.
    EXPECT_EQ(scene.DetachEntity(stranger, false), 0);
    scene.DeleteEntity(stranger, false);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.GetEntity(42), holder);
    EXPECT_EQ(other.GetEntity(42), stranger);
}

TEST(krScene, NextIdSkipsZeroAndTakenIdsAndOnlyRises)
{
    TestScene scene(3);
    ASSERT_TRUE(scene.AddEntityWithId(std::make_unique<Mute>(), 1));
    // The explicit id 1 lies below the starting next id of 3, so the counter stays at 3.
    EXPECT_EQ(scene.GetNextId(), 3u);
    ASSERT_TRUE(scene.AddEntityWithId(std::make_unique<Mute>(), int32_t(0xFFFFFFFEu)));
    // An explicit 0xFFFFFFFE raises the counter to one past it, 0xFFFFFFFF.
    EXPECT_EQ(scene.GetNextId(), 0xFFFFFFFFu);
    // Ids come back as int32_t, so 0xFFFFFFFF reads as -1.
    EXPECT_EQ(scene.AddEntity(std::make_unique<Mute>()), -1);
    // Handing out 0xFFFFFFFF wraps the counter past 0 to 1.
    EXPECT_EQ(scene.GetNextId(), 1u);                        // not 0
    EXPECT_EQ(scene.AddEntity(std::make_unique<Mute>()), 2); // 1 is taken

    // A restart that asks for a lower next id keeps counting.
    scene.RaiseNextId(1000);
    scene.RaiseNextId(3);
    // RaiseNextId only moves the counter up: 1000 stays after asking for 3.
    EXPECT_EQ(scene.GetNextId(), 1000u);

    // An id source that only offers a taken id gives up instead of spinning.
    ConsoleLines console;
    StuckScene stuck;
    ASSERT_TRUE(stuck.AddEntityWithId(std::make_unique<Mute>(), 7));
    Mute refused;
    // A return of 0 means the entity was not added.
    EXPECT_EQ(stuck.AddBorrowedEntity(refused), 0);
    EXPECT_EQ(console.lines.back(), u"krScene: Mute not added, no free entity id");
}

TEST(krScene, LocalEntitiesTakeIdsOfTheirOwnRangeAndLeaveTheSharedCounterAlone)
{
    TestScene scene(3);
    ASSERT_EQ(scene.AddEntity(std::make_unique<Mute>()), 3);
    // This explicit id lies in the local range, which starts at kFirstLocalId. The check below
    // shows it does not touch the shared counter.
    ASSERT_TRUE(scene.AddEntityWithId(std::make_unique<Mute>(), int32_t(krScene::kFirstLocalId + 1)));
    EXPECT_EQ(scene.GetNextId(), 4u) << "an id of the local range raises nothing";
    EXPECT_EQ(scene.AddLocalEntity(std::make_unique<Mute>()), int32_t(krScene::kFirstLocalId));
    // kFirstLocalId + 1 was taken explicitly above, so the second local add moves on to +2.
    EXPECT_EQ(scene.AddLocalEntity(std::make_unique<Mute>()), int32_t(krScene::kFirstLocalId + 2))
        << "a taken one is skipped";
    scene.SetAddDeferral(true);
    // A deferred local add gets its id right away, while it is still queued.
    EXPECT_EQ(scene.AddLocalEntity(std::make_unique<Mute>()), int32_t(krScene::kFirstLocalId + 3));
    scene.SetAddDeferral(false);
    scene.FlushPendingAdds();
    EXPECT_EQ(scene.GetNextId(), 4u) << "nor does a queued one when it is flushed";
    // The shared counter continues at 4, right after the one shared id handed out so far.
    EXPECT_EQ(scene.AddEntity(std::make_unique<Mute>()), 4);
}

TEST(krScene, DetachingTellsEntityThenListenersAndKeepsNonNegativeIds)
{
    struct Case
    {
        int32_t id;
        int32_t idAfter;
    };
    // A negative id, -5, reads back as 0 after detaching. A non-negative id, 1200, is kept.
    for (const Case c : {Case{-5, 0}, Case{1200, 1200}})
    {
        SCOPED_TRACE(c.id);
        Journal journal;
        TestScene scene;
        RecordingListener listener(&journal);
        scene.AddListener(&listener);
        auto pOwned = std::make_unique<Probe>("p", &journal);
        auto* p = pOwned.get();
        ASSERT_TRUE(scene.AddEntityWithId(std::move(pOwned), c.id));
        Take(journal);

        std::unique_ptr<Probe> taken = scene.TakeEntity(p, true);
        EXPECT_EQ(taken.get(), p);
        // Passing true arrives as krSceneDel flag 1. The entity hears it before the listener hears
        // "detached".
        EXPECT_EQ(Take(journal), (Journal{"del p 1", "detached p"}));
        EXPECT_EQ(p->GetOwnerScene(), nullptr);
        EXPECT_EQ(p->GetEntityId(), c.idAfter);
        EXPECT_EQ(scene.GetEntity(c.id), nullptr);
        // The entity is no longer a member, so a second detach returns 0.
        EXPECT_EQ(scene.DetachEntity(p, true), 0);

        // A detached entity may join again.
        EXPECT_NE(scene.AddEntity(std::move(taken)), 0);
    }

    TestScene scene;
    // Id 0, an unknown id and a null scene all give null. The delete calls below must do nothing
    // and must not crash.
    EXPECT_EQ(scene.DetachEntityById(0, false), nullptr);
    EXPECT_EQ(scene.DetachEntityById(99, false), nullptr);
    EXPECT_EQ(krScene::DetachEntityById(nullptr, 3, false), nullptr);
    scene.DeleteEntityById(99, false);
    krScene::DeleteEntityById(nullptr, 3, false);
}

using krSceneTest = SceneFixture;

TEST_F(krSceneTest, EntityDeletedInsideBroadcastIsDetachedAtOnceAndFreedAfterIt)
{
    Probe* a = Add("a");
    Add("b");
    Probe* c = Add("c");
    // Starts non-null so the check below proves the lookup inside the handler really returned
    // null.
    krMessageReceiver* foundDuring = c;
    a->onPing = [&]
    {
        c->Release(false);
        c->Release(false); // already waiting: nothing
        scene.DeleteEntity(c, true);
        // c was given id 5. Once released, it can no longer be found by id, even before it is
        // freed.
        foundDuring = scene.GetEntity(5);
    };
    Take(journal);

    EXPECT_EQ(Ping(scene), 3);
    EXPECT_EQ(foundDuring, nullptr);
    // c still hears the ping after its del, and counts toward the 3. It is destroyed only once the
    // broadcast returns, and only once despite three requests.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "del c 0", "ping b", "ping c", "~c"}));
    EXPECT_EQ(scene.GetEntityCount(), 2);
}

TEST_F(krSceneTest, NestedBroadcastsFreeNothingUntilTheOuterOneReturns)
{
    auto* a = Add<LoudProbe>("a");
    Probe* b = Add("b");
    Probe* c = Add("c");
    Probe* d = Add("d");
    a->onPong = [&]
    {
        d->Release(false);
        c->Release(false);
    };
    a->onPing = [&]
    {
        int32_t value = 0;
        // Only a is a LoudProbe, so the inner TestPong broadcast reaches one handler.
        EXPECT_EQ(scene.Broadcast<TestPong>(value), 1);
        b->Release(false);
    };
    Take(journal);

    // All four are pinged and counted, although b, c and d were released during the broadcast.
    EXPECT_EQ(Ping(scene), 4);
    // Freed in the reverse order of the requests.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "pong a", "del d 0", "del c 0", "del b 0", "ping b", "ping c",
                                      "ping d", "~b", "~c", "~d"}));
}

TEST_F(krSceneTest, NestedBroadcastsKeepTheirTargetsAcrossRepeats)
{
    auto* a = Add<LoudProbe>("a");
    Probe* b = Add("b");
    auto* c = Add<LoudProbe>("c");
    Probe* d = Add("d");
    int round = 0;
    a->onPing = [&]
    {
        int32_t value = 0;
        // a and c are the two LoudProbes, so each inner pong reaches 2 handlers.
        EXPECT_EQ(scene.Broadcast<TestPong>(value), 2);
    };
    c->onPong = [&]
    {
        if (round == 0)
            delete b; // outright: the outer broadcast must skip it
        else if (round == 1)
            d->Release(false);
    };
    Take(journal);

    // Round 0 deletes b outright inside the nested pong. The outer ping skips it and counts a, c
    // and d.
    EXPECT_EQ(Ping(scene), 3);
    EXPECT_EQ(Take(journal), (Journal{"ping a", "pong a", "pong c", "~b", "ping c", "ping d"}));
    round = 1;
    EXPECT_EQ(Ping(scene), 3);
    // Round 1 only releases d. It is still pinged and is freed after the outer broadcast.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "pong a", "pong c", "del d 0", "ping c", "ping d", "~d"}));
    round = 2;
    // By round 2 both b and d are gone, leaving a and c.
    EXPECT_EQ(Ping(scene), 2);
}

TEST_F(krSceneTest, EntityAddedDuringBroadcastHearsOnlyTheNextOne)
{
    Probe* a = Add("a");
    bool added = false;
    a->onPing = [&]
    {
        // std::exchange makes the add happen only on the first ping.
        if (!std::exchange(added, true)) Add("n");
    };
    Take(journal);

    EXPECT_EQ(Ping(scene), 1);
    // n hears krSceneAdd at once, but the running ping does not reach it, so the count is 1.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "add n"}));
    EXPECT_EQ(Ping(scene), 2);
    EXPECT_EQ(Take(journal), (Journal{"ping a", "ping n"}));
}

TEST_F(krSceneTest, EntityDestroyedOutrightDuringBroadcastIsNotCalledAgain)
{
    RecordingListener listener(&journal);
    scene.AddListener(&listener);
    Probe* a = Add("a");
    Probe* b = Add("b");
    Probe* c = Add("c");
    a->onPing = [&]
    {
        delete b;
        c->Release(false); // waiting for deletion ...
        delete c;          // ... and then destroyed outright: freed once
    };
    Take(journal);

    EXPECT_EQ(Ping(scene), 1);
    // Each outright delete logs "~" before "removed", so the listener's removal notice comes after
    // the Probe destructor body. c, already released and detached, is still freed only once.
    EXPECT_EQ(Take(journal), (Journal{"ping a", "~b", "removed", "del c 0", "detached c", "~c", "removed"}));
    EXPECT_EQ(scene.GetEntityCount(), 1);
}

TEST_F(krSceneTest, EntityReleasingItselfWhileLeavingLeavesOnce)
{
    Probe* p = Add("p");
    p->onSceneDel = [&]
    {
        // p is already leaving, so the detach inside its del handler returns 0 and its Release
        // adds nothing.
        EXPECT_EQ(scene.DetachEntity(p, false), 0);
        p->Release(false);
    };
    scene.DeleteEntity(p, false);
    EXPECT_EQ(Take(journal), (Journal{"add p", "del p 0", "~p"}));

    // Detached by a caller, the entity stays the caller's.
    Probe* q = Add("q");
    q->onSceneDel = [&] { q->Release(false); };
    // The detach succeeds and returns 1. The Release in the handler does not free q, so the test
    // deletes it itself.
    EXPECT_EQ(scene.DetachEntity(q, false), 1);
    EXPECT_EQ(Take(journal), (Journal{"add q", "del q 0"}));
    delete q;
}

TEST_F(krSceneTest, ClassLookupsUseTheIndexWhenThereIsOne)
{
    Probe* plain10 = Add("plain10", 10);
    auto* loud20 = Add<LoudProbe>("loud20", 20);
    auto* loud5 = Add<LoudProbe>("loud5", 5);
    scene.AddEntityWithId(std::make_unique<Mute>(), 7);
    krMessageReceiver* const sentinel = nullptr;

    // Unindexed: exactly the class, in id order; matches follow what was there.
    EXPECT_EQ(scene.FindEntityOfClass(Probe::ClassId), plain10);
    // The sentinel shows that the unindexed search appends to the vector instead of clearing it.
    std::vector<krMessageReceiver*> found{sentinel};
    scene.FindAllEntitiesOfClass(found, LoudProbe::ClassId);
    EXPECT_EQ(found, (std::vector<krMessageReceiver*>{sentinel, loud5, loud20}));

    // Indexed: derived classes too, in order of arrival; the vector is replaced.
    scene.IndexClass(Probe::ClassId);
    // Indexing the same class twice adds no duplicates, as the results below show.
    scene.IndexClass(Probe::ClassId);
    EXPECT_EQ(scene.FindEntityOfClass(Probe::ClassId), loud5);
    auto* loud1 = Add<LoudProbe>("loud1", 1);
    found = {sentinel};
    scene.FindAllEntitiesOfClass(found, Probe::ClassId);
    // Entities present when the index was made appear in id order (5, 10, 20). loud1 comes last
    // despite its lower id because it arrived later.
    EXPECT_EQ(found, (std::vector<krMessageReceiver*>{loud5, plain10, loud20, loud1}));

    // Leaving by detaching or by being destroyed outright.
    scene.DetachEntity(loud5, false);
    delete plain10;
    scene.FindAllEntitiesOfClass(found, Probe::ClassId);
    // Detaching loud5 and destroying plain10 outright both remove them from the index.
    EXPECT_EQ(found, (std::vector<krMessageReceiver*>{loud20, loud1}));
    // After the detach above, loud5 belongs to no scene, so the test frees it.
    delete loud5;

    EXPECT_EQ(scene.FindEntityOfClass(Mute::ClassId)->GetEntityId(), 7);
    scene.IndexClass(Mute::ClassId);
    scene.DeleteEntityById(7, false);
    // Deleting the only Mute empties its index, so the lookup gives null.
    EXPECT_EQ(scene.FindEntityOfClass(Mute::ClassId), nullptr);
}

TEST_F(krSceneTest, EntitiesHandlingAMessageComeInUnsignedIdOrder)
{
    auto* high = Add<LoudProbe>("high", 0x7FFFFFFF);
    Probe* minus1 = Add("minus1", -1);
    auto* minus5 = Add<LoudProbe>("minus5", -5);
    Probe* three = Add("three", 3);
    auto muteOwned = std::make_unique<Mute>();
    auto* mute = muteOwned.get();
    scene.AddEntityWithId(std::move(muteOwned), 4);

    std::vector<krMessageReceiver*> all;
    scene.GetEntitiesHandling(all, 0);
    // Ids are compared as unsigned: 3, 4, 0x7FFFFFFF, then -5 (0xFFFFFFFB) and -1 (0xFFFFFFFF).
    // Message 0 matches every entity, even Mute.
    EXPECT_EQ(all, (std::vector<krMessageReceiver*>{three, mute, high, minus5, minus1}));
    std::vector<krMessageReceiver*> pong{mute};
    scene.GetEntitiesHandling(pong, TestPong::ClassId);
    // Only LoudProbes handle TestPong. They are appended after the mute that was already in the
    // vector.
    EXPECT_EQ(pong, (std::vector<krMessageReceiver*>{mute, high, minus5}));
    // Message 0 with no record runs no handler.
    EXPECT_EQ(scene.Broadcast(0, nullptr, 0, 0, 0), 0);
}

TEST_F(krSceneTest, BroadcastRunsWhatEachEntityWouldHandleAndCountsIt)
{
    // Classes alternate, so the broadcast asks each class's table in turn.
    Add("a");
    Add<LoudProbe>("b");
    scene.AddEntity(std::make_unique<Mute>());
    Add("c");
    Add<LoudProbe>("d");
    Take(journal);

    int32_t value = 0;
    EXPECT_EQ(scene.Broadcast<TestPong>(value), 2);
    EXPECT_EQ(Take(journal), (Journal{"pong b", "pong d"}));
    EXPECT_EQ(Ping(scene), 4);
    EXPECT_EQ(Take(journal), (Journal{"ping a", "ping b", "ping c", "ping d"}));

    // A record too short for its message reaches no handler.
    uint8_t shortRecord = 0;
    // TestPing carries an int32_t, so a 1-byte record is too short and nothing is called.
    EXPECT_EQ(scene.Broadcast(TestPing::ClassId, &shortRecord, 1, 0, 0), 0);
    EXPECT_EQ(Take(journal), Journal{});
}

TEST(krScene, ManyArrivalsAndDeparturesKeepIdOrderAndLookups)
{
    TestScene scene(1);
    std::map<uint32_t, krMessageReceiver*> expected;
    const auto add = [&](int32_t id)
    {
        auto entityOwned = std::make_unique<Mute>();
        auto* entity = entityOwned.get();
        ASSERT_TRUE(scene.AddEntityWithId(std::move(entityOwned), id));
        expected[uint32_t(id)] = entity;
    };
    const auto remove = [&](int32_t id)
    {
        scene.DeleteEntityById(id, false);
        expected.erase(uint32_t(id));
    };
    // Appends, departures from the front, the middle and the end, returns into
    // the gaps and ids that sort above every positive one.
    for (int32_t id = 1; id <= 300; ++id)
        add(id);
    for (int32_t id = 1; id <= 300; id += 2)
        remove(id);
    for (int32_t id = 2; id <= 100; id += 2)
        remove(id);
    for (int32_t id = 299; id > 150; id -= 4)
        add(id);
    // Stored as uint32_t, -3 sorts after every positive id, matching the scene's unsigned order.
    add(-3);
    add(1);
    remove(300);
    // Either side of the ids the table also keeps by id.
    for (const int32_t id : {16383, 16384, 16385, 70000})
        add(id);
    remove(16383);
    remove(16384);

    std::vector<krMessageReceiver*> all;
    scene.GetEntitiesHandling(all, 0);
    std::vector<krMessageReceiver*> inOrder;
    for (const auto& [id, entity] : expected)
        inOrder.push_back(entity);
    EXPECT_EQ(all, inOrder);
    EXPECT_EQ(scene.GetEntityCount(), int32_t(expected.size()));
    std::vector<int32_t> lookups{16382, 16383, 16384, 16385, 16386, 70000};
    for (int32_t id = -5; id <= 305; ++id)
        lookups.push_back(id);
    for (const int32_t id : lookups)
    {
        const auto found = expected.find(uint32_t(id));
        // Each lookup must agree with the map, for ids present, removed and never added.
        EXPECT_EQ(scene.GetEntity(id), found == expected.end() ? nullptr : found->second) << id;
    }
}

TEST(krScene, EntityDumpCountsClassesInIdOrder)
{
    ConsoleLines console;
    TestScene scene;
    scene.EntityDump();
    // An empty scene still prints the three header lines, with zero counts.
    EXPECT_EQ(console.lines, (std::vector<std::u16string>{u"^1EntityDump list (0 entities active)",
                                                          u"^1EntityDump stats (0 types active)",
                                                          u"^1EntityDump complete (0 entities active) (0 "
                                                          u"types active)"}));
    console.lines.clear();
    scene.AddEntity(std::make_unique<Probe>("a", nullptr));
    scene.AddEntity(std::make_unique<Mute>());
    scene.AddEntity(std::make_unique<Probe>("b", nullptr));
    scene.EntityDump();
    // Probe comes first because its first entity has the lowest id. Each type's block ends with an
    // empty line.
    EXPECT_EQ(console.lines,
              (std::vector<std::u16string>{u"^1EntityDump list (3 entities active)",
                                           u"^1EntityDump stats (2 types active)",
                                           u"EntityType: Name = Probe", u"EntityType: Count = 2", u"",
                                           u"EntityType: Name = Mute", u"EntityType: Count = 1", u"",
                                           u"^1EntityDump complete (3 entities active) (2 types active)"}));
}

TEST(krScene, DestroyResetsListenersThenDeletesEveryEntityInDescendingIdOrder)
{
    Journal journal;
    RecordingListener listener(&journal);
    krListenerList list;
    list.AddMessageId(TestPing::ClassId);
    auto* scene = new TestScene;
    scene->AddListener(&listener);
    scene->AddListener(&list);
    scene->IndexClass(Probe::ClassId);
    for (const char* name : {"a", "b", "c"})
        scene->AddEntity(std::make_unique<Probe>(name, &journal));
    ASSERT_EQ(list.GetMembers().size(), 3u);
    Take(journal);

    scene->Destroy();
    // The listeners hear of no entity leaving; they are reset so they keep none.
    EXPECT_EQ(Take(journal), (Journal{"reset", "del a 1", "del b 1", "del c 1", "~c", "~b", "~a"}));
    EXPECT_EQ(listener.GetScene(), nullptr);
    EXPECT_EQ(list.GetScene(), nullptr);
    // Reset has emptied the list, so the Send below reaches nobody.
    EXPECT_TRUE(list.GetMembers().empty());
    int32_t value = 0;
    EXPECT_EQ(list.Send<TestPing>(value), 0);
}

TEST(krScene, NothingJoinsWhileTheSceneIsTornDown)
{
    ConsoleLines console;
    Journal journal;
    Probe late("late", &journal);
    {
        TestScene scene;
        auto pOwned = std::make_unique<Probe>("p", &journal);
        auto* p = pOwned.get();
        scene.AddEntity(std::move(pOwned));
        // The add is attempted from p's del handler while the scene destructor runs.
        p->onSceneDel = [&] { EXPECT_EQ(scene.AddBorrowedEntity(late), 0); };
    }
    EXPECT_EQ(console.lines.back(), u"krScene: Probe not added, the scene is being torn down");
    EXPECT_EQ(late.GetOwnerScene(), nullptr);
}

TEST_F(krSceneTest, DestroyingAnOwnedEntityOutrightLeavesEveryListener)
{
    RecordingListener listener(&journal);
    krListenerList list;
    list.AddMessageId(TestPing::ClassId);
    scene.AddListener(&listener);
    scene.AddListener(&list);
    Probe* p = Add("p");
    const int32_t id = p->GetEntityId();
    Take(journal);

    delete p;
    EXPECT_EQ(Take(journal), (Journal{"~p", "removed"}));
    EXPECT_EQ(scene.GetEntity(id), nullptr);
    EXPECT_TRUE(list.GetMembers().empty());
}

TEST_F(krSceneTest, QueuedAdditionsWaitForTheFlush)
{
    ConsoleLines console;
    RecordingListener listener(&journal);
    scene.AddListener(&listener);
    Take(journal);
    scene.SetAddDeferral(true);

    Probe* a = Add("a");
    // A queued entity already has its id and owner, but it cannot be looked up until the flush.
    EXPECT_EQ(a->GetEntityId(), 3);
    EXPECT_EQ(a->GetOwnerScene(), &scene);
    EXPECT_EQ(scene.GetEntity(3), nullptr);
    Probe clash("clash", nullptr);
    EXPECT_FALSE(scene.AddBorrowedEntityWithId(clash, 3)); // a queued id is taken

    // A queued entity that is deleted leaves the queue without a word.
    Add("gone", 10)->Release(false);
    EXPECT_EQ(Take(journal), (Journal{"~gone"}));

    console.lines.clear();
    scene.FlushPendingAdds();
    // Only a remains queued, so the flush logs one "Adding" line.
    EXPECT_EQ(console.lines, (std::vector<std::u16string>{u"Adding Probe"}));
    EXPECT_EQ(Take(journal), (Journal{"added a", "add a"}));
    EXPECT_EQ(scene.GetEntity(3), a);

    // Still queued at the teardown: deleted with the rest.
    Add("queued");
}

TEST(krScene, ListenerMovesBetweenScenesAndUnregistersWhenDestroyed)
{
    Journal journal;
    TestScene first, second;
    first.AddEntity(std::make_unique<Probe>("a", &journal));
    {
        RecordingListener listener(&journal);
        first.AddListener(&listener);
        second.AddListener(&listener);
        EXPECT_EQ(listener.GetScene(), &second);
        Take(journal);
        first.AddEntity(std::make_unique<Probe>("b", &journal));
        // Only b's own krSceneAdd appears, not "added b", because adding the listener to the
        // second scene took it out of the first.
        EXPECT_EQ(Take(journal), (Journal{"add b"}));
    }
    second.AddEntity(std::make_unique<Probe>("c", &journal));
    // After the listener was destroyed, the second scene calls it no more.
    EXPECT_EQ(Take(journal), (Journal{"add c"}));
}

} // namespace

#if KR_CHECKS
namespace
{
int gOffThreadChecks = 0;

void CountCheck(const char*, const char*, int)
{
    // Counts failed checks. The parameters are ignored.
    ++gOffThreadChecks;
}
} // namespace
#endif

// Entities enter and leave a scene, and its broadcasts go out, on the main
// thread only: from a worker each is a failed check.
TEST(krSceneThreads, AddBroadcastAndDeleteOffTheMainThreadFailTheirChecks)
{
#if KR_CHECKS
    Journal journal;
    TestScene scene;
    gOffThreadChecks = 0;
    // Saves the previous handler so it can be restored after the worker finishes.
    const krCheckFailureHandler previous = SetCheckFailureHandler(&CountCheck);
    std::thread worker(
        [&]
        {
            auto probe = std::make_unique<Probe>("worker", &journal);
            Probe* held = probe.get();
            scene.AddEntity(std::move(probe));
            const int32_t afterAdd = gOffThreadChecks;
            Ping(scene);
            const int32_t afterPing = gOffThreadChecks;
            scene.DeleteEntity(held, false);
            // Each of add, broadcast and delete must raise the count at least once, which shows
            // every step was checked.
            EXPECT_GE(afterAdd, 1);
            EXPECT_GT(afterPing, afterAdd);
            EXPECT_GT(gOffThreadChecks, afterPing);
        });
    worker.join();
    // Restored before the main-thread steps, so only the worker's failures were counted by this
    // handler.
    SetCheckFailureHandler(previous);
    // On the main thread nothing fails.
    const int32_t before = gOffThreadChecks;
    scene.AddEntity(std::make_unique<Probe>("main", &journal));
    Ping(scene);
    EXPECT_EQ(gOffThreadChecks, before);
#else
    GTEST_SKIP() << "checks are compiled out";
#endif
}

} // namespace scenetest
