// The base of the nodes that create entities: the ids it keeps, its answer to
// target questions and its teardown with the mission.
#include "game/missions/actions/krCreateEntityBase.h"
#include "tests/game/missions/krMissionTestKinds.h"

#include <gtest/gtest.h>

namespace
{

// Puts a prop into the level on each firing.
class TestCreateProp : public krCreateEntityBase
{
    KR_CLASS(TestCreateProp, krCreateEntityBase)
public:
    static void DeclareMessages(krMessageDeclarer<TestCreateProp>&) {}
    void OnTriggerMessage(int32_t) override
    {
        created.push_back(GetOwnerScene()->AddEntity(std::make_unique<TestProp>()));
    }
};

struct BaseRig : MissionRig
{
    BaseRig() { node = Add<TestCreateProp>(); }
    void Fire(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            int32_t instigator = 0;
            krSendMessage<krTriggerMessage>(*node, instigator);
        }
    }
    krTriggerTargets Ask(krTriggerTargets request)
    {
        krSendMessage<krGetTriggerTarget>(*node, request);
        return request;
    }
    TestCreateProp* node = nullptr;
};

TEST(krCreateEntityBase, ANodeThatNeverFiredEmptiesTheAskersList)
{
    BaseRig rig;
    EXPECT_TRUE(rig.Ask({4, 5}).empty());
    EXPECT_TRUE(rig.node->IsKindOf(krCreateEntityBase::ClassId));
    EXPECT_TRUE(rig.node->IsKindOf(krTrigger::ClassId));
    // Enabling falls through to the base node.
    uint8_t unused = 0;
    krSendMessage<krTriggerDisable>(*rig.node, unused);
    EXPECT_EQ(rig.node->enabled, 0);
}

TEST(krCreateEntityBase, GoneEntitiesArePrunedAndTheRestAnsweredInTheOrderMade)
{
    BaseRig rig;
    rig.Fire(3);
    const std::vector<int32_t> made = rig.node->created;
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(rig.Ask({99, 98, 97, 96}), made) << "replaced, not extended";
    rig.scene.DeleteEntityById(made[1], false);
    EXPECT_EQ(rig.Ask({}), (krTriggerTargets{made[0], made[2]}));
    EXPECT_EQ(rig.node->created, (std::vector<int32_t>{made[0], made[2]}));
    // Asked with its own list, it only prunes.
    rig.scene.DeleteEntityById(made[0], false);
    krSendMessage<krGetTriggerTarget>(*rig.node, rig.node->created);
    EXPECT_EQ(rig.node->created, std::vector<int32_t>{made[2]});
}

TEST(krCreateEntityBase, TornDownWithTheMissionItDeletesWhatItMadeAndItself)
{
    BaseRig rig;
    rig.Fire(2);
    const std::vector<int32_t> made = rig.node->created;
    const int32_t nodeId = rig.node->GetEntityId();
    uint8_t unused = 0;
    krSendMessage<krTriggerDestroy>(*rig.node, unused);
    for (const int32_t id : made)
        EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(nodeId), nullptr);

    // Deleted otherwise, it leaves them in the level.
    BaseRig other;
    other.Fire(1);
    const int32_t kept = other.node->created[0];
    other.scene.DeleteEntity(other.node, false);
    EXPECT_NE(other.scene.GetEntity(kept), nullptr);
}

} // namespace
