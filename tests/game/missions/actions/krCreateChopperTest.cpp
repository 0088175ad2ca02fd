#include "game/missions/actions/krCreateChopper.h"
#include "engine/core/base/krClassId.h"
#include "game/helicopter/krChopperStandIn.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

struct ChopperRig : MissionRig
{
    ChopperRig()
    {
        node = Add<krCreateChopper>();
        relay = Add<TestRelay>();
        node->links = {relay->GetEntityId()};
        node->spawn.name = krString(u"Heli");
    }
    void Fire()
    {
        int32_t instigator = 77;
        krSendMessage<krTriggerMessage>(*node, instigator);
    }
    krTriggerTargets Targets()
    {
        krTriggerTargets answer;
        krSendMessage<krGetTriggerTarget>(*node, answer);
        return answer;
    }
    krCreateChopper* node;
    TestRelay* relay;
};

TEST(krCreateChopper, AnswersItsOwnIdentityAndIsACreationNode)
{
    ChopperRig rig;
    EXPECT_EQ(rig.node->GetClassName().View(), u"krCreateChopper");
    EXPECT_EQ(rig.node->GetClassId(), ComputeClassId("krCreateChopper"));
    EXPECT_TRUE(rig.node->IsKindOf(krCreateEntityBase::ClassId));
    EXPECT_TRUE(rig.node->IsKindOf(krTrigger::ClassId));
    EXPECT_EQ(rig.node->spawn.orientation.w, 1.0f);
    // What neither a file nor the editor has set yet.
    const krCreateChopper fresh;
    EXPECT_EQ(fresh.spawn.hitPoints, 1000.0f);
    EXPECT_EQ(fresh.spawn.maxHitPoints, 1000.0f);
    EXPECT_EQ(fresh.spawn.ammunition, (std::array<int32_t, 3>{}));
    EXPECT_EQ(fresh.spawn.reservedA, 0);
    EXPECT_EQ(fresh.spawn.reservedB, 0);
}

// Hears the deaths it listens for.
class TestKillListener : public krMessageReceiver
{
    KR_CLASS(TestKillListener, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TestKillListener>& messages)
    {
        messages.Handle<krEntityKilled, &TestKillListener::OnKilled>();
    }
    void OnKilled(krEntityKilledData* kill) { heard.push_back(*kill); }
    std::vector<krEntityKilledData> heard;
};

TEST(krCreateChopper, AHelicopterTellsItsListenersOnceEachWhenKilled)
{
    ChopperRig rig;
    rig.Fire();
    auto* chopper = rig.Get<krChopper>(rig.node->created.at(0));
    auto* listener = new TestKillListener;
    const int32_t id = rig.scene.AddEntity(listener);
    krEntityIdData asks{id};
    krSendMessage<krAddEntityListener>(*chopper, asks);
    krSendMessage<krAddEntityListener>(*chopper, asks);
    krEntityIdData gone{0x7FFF0000};
    krSendMessage<krAddEntityListener>(*chopper, gone);
    chopper->Kill(42);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].killer, 42);
    EXPECT_EQ(listener->heard[0].killed, chopper->GetEntityId());
    krSendMessage<krDelEntityListener>(*chopper, asks);
    chopper->Kill(43);
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST(krCreateChopper, EachDataVersionHoldsItsLength)
{
    struct Case
    {
        int32_t version;
        size_t length; // without the type name
    };
    for (const Case c : {Case{86, 64}, Case{65, 64}, Case{62, 48}, Case{60, 48}, Case{55, 64}, Case{45, 60}})
    {
        mission::DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krCreateChopper::ClassId);
        const size_t start = dump.Bytes().size();
        EXPECT_EQ(mission::ChopperRecord(dump, c.version).Bytes().size() - start, c.length + 4) << c.version;
        dump.BasePart(1).NewObject(1, TestRelay::ClassId).BasePart(0);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        auto* node = rig.Get<krCreateChopper>(roots.at(0));
        ASSERT_NE(node, nullptr) << c.version;
        ASSERT_EQ(node->links.size(), 1u);
        EXPECT_NE(rig.Get<TestRelay>(node->links[0]), nullptr) << "read exactly its bytes: " << c.version;
    }
}

TEST(krCreateChopper, EachFiringPlacesAHelicopterEvenDisabledAndPassesItsOwnId)
{
    ChopperRig rig;
    ChopperLoadRecorder loads;
    rig.Fire();
    rig.node->enabled = 0;
    rig.Fire();
    rig.Fire();
    ASSERT_EQ(rig.node->created.size(), 3u);
    for (const int32_t id : rig.node->created)
    {
        auto* chopper = rig.Get<krChopper>(id);
        ASSERT_NE(chopper, nullptr);
        EXPECT_EQ(chopper->session, &rig.game);
    }
    EXPECT_EQ(loads.names, (std::vector<std::u16string>{u"Heli", u"Heli", u"Heli"}));
    EXPECT_EQ(rig.relay->heard, (std::vector<int32_t>(3, rig.node->GetEntityId())));
    EXPECT_EQ(rig.Targets(), rig.node->created);

    const std::vector<int32_t> made = rig.node->created;
    rig.scene.DeleteEntityById(made[1], false);
    EXPECT_EQ(rig.Targets(), (krTriggerTargets{made[0], made[2]}));
    EXPECT_EQ(rig.node->created.size(), 2u);

    // Destroying the node takes its helicopters along.
    const int32_t nodeId = rig.node->GetEntityId();
    uint8_t unused = 0;
    krSendMessage<krTriggerDestroy>(*rig.node, unused);
    EXPECT_EQ(rig.scene.GetEntity(nodeId), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(made[0]), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(made[2]), nullptr);
}

TEST(krCreateChopper, ThePreCacheKeepsOneHelicopterOutsideTheScene)
{
    ChopperRig rig;
    const int32_t entities = rig.scene.GetEntityCount();
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    ASSERT_NE(rig.node->precached, nullptr);
    const krChopper* first = rig.node->precached.get();
    EXPECT_EQ(first->GetOwnerScene(), nullptr);
    // A second pre-cache replaces the first helicopter (no leak under ASan).
    krSendMessage<krTriggerPreCache>(*rig.node, unused);
    EXPECT_EQ(rig.scene.GetEntityCount(), entities);
    EXPECT_TRUE(rig.node->created.empty());
    // The editor's drawing answers and draws nothing.
    krTriggerRenderData pass{};
    EXPECT_EQ(krSendMessage<krTriggerRender>(*rig.node, pass), 1);
}

TEST(krCreateChopper, AHelicopterOutlivesItsNodeWithItsOwnSpawnBlock)
{
    ChopperRig rig;
    rig.Fire();
    const int32_t id = rig.node->created.at(0);
    rig.scene.DeleteEntity(rig.node, false);
    auto* chopper = rig.Get<krChopper>(id);
    ASSERT_NE(chopper, nullptr);
    EXPECT_EQ(chopper->spawn.name.View(), u"Heli");
}

TEST(krCreateChopper, ReadsTheFieldsItsVersionHolds)
{
    struct Case
    {
        int32_t version;
        bool ammunition, reservedB;
    };
    for (const Case c : {Case{62, false, false}, Case{55, true, true}, Case{70, true, true},
                         Case{45, true, false}, Case{86, true, true}})
    {
        mission::DumpBuilder dump;
        mission::ChopperRecord(dump.Header(c.version, 1).NewObject(0, krCreateChopper::ClassId), c.version)
            .BasePart(0);
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(dump.Bytes());
        auto* node = rig.Get<krCreateChopper>(roots.at(0));
        ASSERT_NE(node, nullptr) << c.version;
        const krChopperSpawn& spawn = node->spawn;
        EXPECT_EQ(spawn.name.View(), u"Heli");
        EXPECT_EQ(spawn.reservedA, 7);
        EXPECT_EQ(spawn.hitPoints, 500.0f);
        EXPECT_EQ(spawn.maxHitPoints, 1000.0f);
        EXPECT_EQ(spawn.position.y, 2.0f);
        EXPECT_EQ(spawn.orientation.w, 1.0f);
        EXPECT_EQ(spawn.ammunition,
                  (c.ammunition ? std::array<int32_t, 3>{10, 20, 30} : std::array<int32_t, 3>{}))
            << c.version;
        EXPECT_EQ(spawn.reservedB, c.reservedB ? 9 : 0) << c.version;
        // The writer writes every field, at the current version.
        if (c.version == 86)
        {
            EXPECT_EQ(rig.Save(roots), dump.Bytes());
        }
    }
}

} // namespace
