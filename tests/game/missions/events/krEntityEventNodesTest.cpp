/*
 * Tests the watch nodes krEntityKilledEvent and krDamageTrigger, plus krBuildingTrigger. WatchRig
 * links a node to a disabled TestRelay whose heard list counts firings. FireWith sends
 * krTriggerMessage, and Kill sends krEntityKilled. A firing adds to watched either the
 * instigator's own id, when it has geometry, or the ids it gives for krGetTriggerTarget, and it
 * registers the node as a listener. Later kill or damage messages strike matching ids from
 * watched, fire according to checkAll, and set target according to referMode. Record layouts and a
 * volume-to-kill chain are checked too.
 */
#include "game/missions/events/krEntityEventNodes.h"

#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "tests/game/missions/events/krEventTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// Stands for the ids it is given.
class TargetStand : public TestRelay
{
    KR_CLASS(TargetStand, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<TargetStand>& messages)
    {
        messages.Handle<krGetTriggerTarget, &TargetStand::OnTargets>();
    }
    std::vector<int32_t> ids;

private:
    // Appends rather than replaces, so anything the asker already put in targets stays ahead of
    // these ids.
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), ids.begin(), ids.end()); }
};

template <class Kind> struct WatchRig : EventRig
{
    WatchRig()
    {
        node = Node<Kind>();
        next = Add<TestRelay>();
        // Firings() reads next's heard list, which the tests elsewhere show filling even while the
        // relay is disabled.
        next->enabled = 0;
        node->links = {next->GetEntityId()};
    }
    void FireWith(int32_t instigator) { krSendMessage<krTriggerMessage>(*node, instigator); }
    TargetStand* StandingFor(std::vector<int32_t> ids)
    {
        TargetStand* standing = Add<TargetStand>();
        standing->ids = std::move(ids);
        return standing;
    }
    size_t Firings() const { return next->heard.size(); }
    void Kill(int32_t killer, int32_t killed)
    {
        krEntityKilledData kill{killer, killed};
        krSendMessage<krEntityKilled>(*node, kill);
    }

    Kind* node;
    TestRelay* next;
};

TEST(krEntityEventNodes, AFiringWatchesTheInstigatorOrWhatItStandsFor)
{
    WatchRig<krEntityKilledEvent> rig;
    EventBody* car = rig.Body({10.0f, 0.0f, 10.0f, 0.0f});
    const int32_t carId = car->GetEntityId();

    // A node whose target is the car, fired twice: two entries, one listener.
    TargetStand* volumeEvent = rig.StandingFor({carId});
    // Two firings through the stand add carId twice, because watched keeps duplicates. The car
    // lists the node once, since EventBody skips a listener it already has.
    rig.FireWith(volumeEvent->GetEntityId());
    rig.FireWith(volumeEvent->GetEntityId());
    EXPECT_EQ(rig.node->watched, (std::vector<int32_t>{carId, carId}));
    EXPECT_EQ(car->listeners, std::vector<int32_t>{rig.node->GetEntityId()});
    // Each kill strikes one entry, so two kills of the same car empty a list that held it twice.
    rig.Kill(0, carId);
    rig.Kill(0, carId);
    EXPECT_TRUE(rig.node->watched.empty());
    EXPECT_EQ(car->listeners.size(), 1u) << "it stays a listener of what it no longer watches";

    // The car's own id: watched itself, not asked for targets.
    WatchRig<krDamageTrigger> direct;
    EventBody* other = direct.Body({20.0f, 0.0f, 20.0f, 0.0f});
    // A body instigator has geometry, so its own id is watched without asking it for targets.
    direct.FireWith(other->GetEntityId());
    EXPECT_EQ(direct.node->watched, std::vector<int32_t>{other->GetEntityId()});
    EXPECT_EQ(other->listeners, std::vector<int32_t>{direct.node->GetEntityId()});

    // Ids that name no entity are watched all the same; an instigator that is
    // gone, or answers neither question, adds nothing.
    WatchRig<krEntityKilledEvent> ghosts;
    ghosts.node->enabled = 0;
    // The stand's ids are watched even though one names no entity. A missing instigator, and a
    // prop that answers neither targets nor geometry, add nothing.
    ghosts.FireWith(ghosts.StandingFor({0x7FFF0000, 0})->GetEntityId());
    ghosts.FireWith(0x7FFF0001);
    ghosts.FireWith(ghosts.Entity<TestProp>()->GetEntityId());
    EXPECT_EQ(ghosts.node->watched, (std::vector<int32_t>{0x7FFF0000, 0}))
        << "watching goes on while disabled";
    EXPECT_TRUE(ghosts.next->heard.empty());
}

TEST(krEntityEventNodes, CheckAllDecidesWhenAKillFires)
{
    struct Case
    {
        int32_t checkAll;
        std::vector<size_t> firingsAfterEachKill;
    };
    // Watched {12, 12, 13}; kills of 12, 99 (not watched), 12, 13.
    for (const Case& c : {Case{0, {1, 2, 3, 4}}, Case{1, {0, 0, 0, 1}}, Case{2, {0, 0, 0, 0}}})
    {
        WatchRig<krEntityKilledEvent> rig;
        rig.node->checkAll = c.checkAll;
        rig.node->watched = {12, 12, 13};
        const int32_t killed[] = {12, 99, 12, 13};
        for (size_t i = 0; i < 4; ++i)
        {
            rig.Kill(5, killed[i]);
            EXPECT_EQ(rig.Firings(), c.firingsAfterEachKill[i]) << "checkAll " << c.checkAll << " kill " << i;
        }
        EXPECT_TRUE(rig.node->watched.empty());
        // Whatever the mode, target is the victim of the last kill, 13.
        EXPECT_EQ(rig.node->target, 13);
    }

    // Refer to killer; a mode of 2 keeps the target.
    for (const auto& [mode, expected] : {std::pair{1, 5}, std::pair{2, 77}})
    {
        WatchRig<krEntityKilledEvent> rig;
        rig.node->referMode = mode;
        rig.node->target = 77;
        rig.Kill(5, 12);
        EXPECT_EQ(rig.node->target, expected);
        krTriggerTargets asked{1};
        EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*rig.node, asked), 1);
        EXPECT_EQ(asked, (std::vector<int32_t>{1, expected}));
    }
}

TEST(krEntityEventNodes, TheKillerMustBeThePlayersCarWhenAsked)
{
    WatchRig<krEntityKilledEvent> rig;
    EventBody* player = rig.Body({10.0f, 0.0f, 10.0f, 0.0f});
    EventBody* other = rig.Body({20.0f, 0.0f, 20.0f, 0.0f});
    rig.node->killerMustBePlayer1 = 1;
    rig.node->checkAll = 1;
    rig.node->watched = {30, 31};

    // No player car (a server, a headless run): a killer that is gone does not pass.
    rig.Kill(0x7FFF0000, 30);
    EXPECT_EQ(rig.Firings(), 0u);
    EXPECT_EQ(rig.node->watched, std::vector<int32_t>{31}) << "the victim leaves the list all the same";
    EXPECT_EQ(rig.node->target, 30);

    rig.events.playerCar = player;
    rig.node->watched = {30, 31};
    // A kill by another body fails the test but still strikes 30. The player's kill of 31 then
    // empties the list and fires under checkAll 1.
    rig.Kill(other->GetEntityId(), 30);
    EXPECT_EQ(rig.Firings(), 0u);
    rig.Kill(player->GetEntityId(), 31);
    EXPECT_EQ(rig.Firings(), 1u) << "player 1 killed the last one watched";

    // Without the test any killer counts; a value other than 1 is no test.
    rig.node->killerMustBePlayer1 = 2;
    rig.node->checkAll = 0;
    rig.Kill(0x7FFF0000, 40);
    EXPECT_EQ(rig.Firings(), 2u);
}

TEST(krEntityEventNodes, DamageCountsFromItsThresholdOnAndDisabledNodesIgnoreEvents)
{
    WatchRig<krDamageTrigger> rig;
    rig.node->threshold = 50.0f;
    rig.node->watched = {12};
    rig.node->referMode = 1;
    // 49.9 is below the 50 threshold and is ignored entirely: watched and target stay as they
    // were. A hit of exactly 50 counts.
    krEntityDamagedData weak{3, 12, 49.9f};
    krSendMessage<krEntityDamaged>(*rig.node, weak);
    EXPECT_EQ(rig.Firings(), 0u);
    EXPECT_EQ(rig.node->watched, std::vector<int32_t>{12});
    EXPECT_EQ(rig.node->target, 0);
    krEntityDamagedData enough{3, 12, 50.0f};
    krSendMessage<krEntityDamaged>(*rig.node, enough);
    EXPECT_EQ(rig.Firings(), 1u);
    EXPECT_TRUE(rig.node->watched.empty());
    EXPECT_EQ(rig.node->target, 3) << "the one who did it";
    krEntityKilledData kill{1, 2};
    EXPECT_EQ(krSendMessage<krEntityKilled>(*rig.node, kill), 0) << "the damage node hears no kills";

    // A disabled node neither fires nor strikes the damaged id from its list.
    rig.node->enabled = 0;
    rig.node->watched = {12};
    krSendMessage<krEntityDamaged>(*rig.node, enough);
    EXPECT_EQ(rig.Firings(), 1u);
    EXPECT_EQ(rig.node->watched.size(), 1u);

    WatchRig<krEntityKilledEvent> killed;
    killed.node->enabled = 0;
    killed.node->watched = {12};
    killed.Kill(1, 12);
    EXPECT_EQ(killed.Firings(), 0u);
    EXPECT_EQ(killed.node->watched.size(), 1u);
    // A killed node ignores damage, just as the damage node ignores kills.
    EXPECT_EQ(krSendMessage<krEntityDamaged>(*killed.node, enough), 0);
}

TEST(krEntityEventNodes, TheBuildingNodePassesEveryFiringOnAndEmptiesTheAsker)
{
    EventRig rig;
    krBuildingTrigger* node = rig.Node<krBuildingTrigger>();
    TestRelay* next = rig.Add<TestRelay>();
    next->enabled = 0;
    node->links = {next->GetEntityId()};
    node->enabled = 0;
    int32_t instigator = 9;
    // Even while disabled, the node passes each firing on with its own id as instigator.
    EXPECT_EQ(krSendMessage<krTriggerMessage>(*node, instigator), 1);
    EXPECT_EQ(next->heard, std::vector<int32_t>{node->GetEntityId()});
    krTriggerTargets asked{1, 2};
    // Asked for targets, it empties the asker's list instead of adding to it.
    EXPECT_EQ(krSendMessage<krGetTriggerTarget>(*node, asked), 1);
    EXPECT_TRUE(asked.empty());
    uint8_t byte = 0;
    EXPECT_EQ(krSendMessage<krTriggerPreCache>(*node, byte), 1);

    node->buildingName = krString(u"Tower");
    DumpBuilder expected;
    // The record holds the building name and three zero words ahead of the base part, which lists
    // the link to the TestRelay as object 1.
    expected.Header(86, 1)
        .NewObject(0, krBuildingTrigger::ClassId)
        .String(u"Tower")
        .Int32(0)
        .Int32(0)
        .Int32(0);
    expected.Int32(0).Int32(1).NewObject(1, TestRelay::ClassId).BasePart(0);
    const std::vector<uint8_t> bytes = rig.Save({node->GetEntityId()});
    EXPECT_EQ(bytes, expected.Bytes());
    MissionRig reader;
    ASSERT_EQ(reader.Load(bytes).size(), 1u);
    // Loading the saved bytes gives back one node with the same name.
    EXPECT_TRUE(reader.Get<krBuildingTrigger>(0x10000)->buildingName.EqualsW(u"Tower"));
}

TEST(krEntityEventNodes, RecordsOfTheKilledAndDamageNodes)
{
    EventRig rig;
    auto* killed = rig.Node<krEntityKilledEvent>();
    killed->referMode = 1;
    killed->checkAll = 2;
    killed->killerMustBePlayer1 = 1;
    // The killed node writes referMode, checkAll and killerMustBePlayer1, in that order, ahead of
    // its base part.
    EXPECT_EQ(rig.Save({killed->GetEntityId()}), DumpBuilder()
                                                     .Header(86, 1)
                                                     .NewObject(0, krEntityKilledEvent::ClassId)
                                                     .Int32(1)
                                                     .Int32(2)
                                                     .Int32(1)
                                                     .BasePart(0)
                                                     .Bytes());
    auto* damage = rig.Node<krDamageTrigger>();
    damage->checkAll = 1;
    damage->threshold = 12.5f;
    // The damage node writes referMode, checkAll, then threshold as a float.
    EXPECT_EQ(rig.Save({damage->GetEntityId()}, true), DumpBuilder(true)
                                                           .Header(86, 1)
                                                           .NewObject(0, krDamageTrigger::ClassId)
                                                           .Int32(0)
                                                           .Int32(1)
                                                           .Float(12.5f)
                                                           .BasePart(0)
                                                           .Bytes());

    // Version 75 holds two words ahead of the base block, 76 three.
    for (const int32_t version : {75, 76})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krEntityKilledEvent::ClassId).Int32(1).Int32(1);
        if (version == 76) dump.Int32(1);
        MissionRig reader;
        ASSERT_EQ(reader.Load(dump.BasePart(0).Bytes()).size(), 1u) << version;
        const auto* node = reader.Get<krEntityKilledEvent>(0x10000);
        EXPECT_EQ(node->referMode, 1);
        EXPECT_EQ(node->checkAll, 1);
        // A version 75 record has no killerMustBePlayer1 word, so it loads as 0.
        EXPECT_EQ(node->killerMustBePlayer1, version == 76 ? 1 : 0);
    }
}

TEST(krEntityEventNodes, ACarThatDrivesIntoAVolumeIsWatchedAndItsDeathFires)
{
    EventRig rig;
    EventBody* car = rig.Body({10.0f, 0.0f, 50.0f, 0.0f});
    // The chain runs volume to enter node, to killed node, to end relay. The volume's subject is a
    // stand for the car, and its sphere is radius 5 at (50, 0, 50).
    auto* volume = krAddToScene(rig.scene, std::make_unique<krVolumeTrigger>());
    volume->context = &rig.events;
    volume->offset = {50.0f, 0.0f, 50.0f, 0.0f};
    volume->radius = 5.0f;
    krEnterEvent* enter = rig.Node<krEnterEvent>();
    krEntityKilledEvent* killed = rig.Node<krEntityKilledEvent>();
    killed->checkAll = 1;
    TestRelay* end = rig.Add<TestRelay>();
    end->enabled = 0;
    volume->enterLinks = {enter->GetEntityId()};
    enter->links = {killed->GetEntityId()};
    killed->links = {end->GetEntityId()};
    volume->subjectLinks = {rig.Add<TargetStand>()->GetEntityId()};
    rig.Get<TargetStand>(volume->subjectLinks[0])->ids = {car->GetEntityId()};

    int32_t start = 0;
    krSendMessage<krTriggerMessage>(*volume, start);
    // Firing the volume makes one detector, which is then updated by hand.
    ASSERT_EQ(volume->detectors.size(), 1u);
    krMessageReceiver* detector = rig.scene.GetEntity(volume->detectors[0]);
    EventRig::Update(*detector);
    EXPECT_TRUE(killed->watched.empty()) << "it started outside";
    // At x 48 the car's box spans x 47 to 49, which is inside radius 5. The enter node fires the
    // killed node, and the killed node asks the enter node for its targets, which gives the car.
    car->MoveTo({48.0f, 0.0f, 50.0f, 0.0f});
    EventRig::Update(*detector);
    EXPECT_EQ(enter->target, car->GetEntityId());
    EXPECT_EQ(killed->watched, std::vector<int32_t>{car->GetEntityId()});
    EXPECT_TRUE(end->heard.empty());

    // The car tells its listeners it died. With checkAll 1 the list empties and the node fires
    // once, taking the car as target.
    car->Die(0);
    EXPECT_EQ(end->heard, std::vector<int32_t>{killed->GetEntityId()});
    EXPECT_EQ(killed->target, enter->target);
    // The car has left the scene, so a further update brings no second firing.
    EventRig::Update(*detector);
    EXPECT_EQ(end->heard.size(), 1u);
}

} // namespace
