/*
 * Checks the hurt-entity node through a DriverNodeRig: a firing asks each target link (or, with
 * none, the instigator) for entity ids, sends one damage record to each answered entity in link
 * order, then fires its own links. A disabled node asks nothing and fires nothing. DamageNote
 * keeps every record it is sent, FixedAnswer answers a fixed id list, and TestRelay keeps the ids
 * of the firings it hears.
 */
#include "game/missions/actions/krHurtEntity.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krHurtEntity, OneForcedRecordReachesEveryAnsweredEntityInTurn)
{
    DriverNodeRig rig;
    DamageNote* a = rig.Add<DamageNote>();
    DamageNote* b = rig.Add<DamageNote>();
    DamageNote* c = rig.Add<DamageNote>();
    FixedAnswer* three = rig.Add<FixedAnswer>();
    // 0x7777 names no entity, so it gets no record and, as the amounts below show, takes no step
    // of the shrinking damage.
    three->ids = {c->GetEntityId(), 0x7777, a->GetEntityId(), b->GetEntityId()};
    FixedAnswer* again = rig.Add<FixedAnswer>();
    again->ids = {a->GetEntityId()};
    FixedAnswer* source = rig.Add<FixedAnswer>();
    source->ids = {11, 22};
    // A TestProp answers no ids, so it adds no receiver between the two answers.
    TestProp* silent = rig.Add<TestProp>();
    TestRelay* relay = rig.Add<TestRelay>();
    krHurtEntity* node = rig.Add<krHurtEntity>();
    // The answers are taken in link order: c, a, b from three, then a again, so a is hit twice.
    node->targetLinks = {three->GetEntityId(), silent->GetEntityId(), again->GetEntityId()};
    node->sourceLink = source->GetEntityId();
    node->damageType = krHurtEntity::kHitDamage;
    node->damage = 64.0f;
    node->links = {relay->GetEntityId()};

    rig.Fire(*node, 5);
    ASSERT_EQ(c->taken.size(), 1u);
    ASSERT_EQ(a->taken.size(), 2u);
    ASSERT_EQ(b->taken.size(), 1u);
    // Each receiver took a quarter off what the one before left.
    EXPECT_EQ(c->taken[0].amount, 64.0f);
    EXPECT_EQ(a->taken[0].amount, 48.0f);
    EXPECT_EQ(b->taken[0].amount, 36.0f);
    // a's second record is the fourth delivery: 64 × 0.75 × 0.75 × 0.75 = 27.
    EXPECT_EQ(a->taken[1].amount, 27.0f);
    for (const DamageNote* note : {a, b, c})
        for (const krDamageMessageData& record : note->taken)
        {
            // source answers {11, 22}, and only 22 is used.
            EXPECT_EQ(record.source, 22) << "the source's last id";
            EXPECT_EQ(record.kind, 3);
            EXPECT_EQ(record.unconditional, 1);
            EXPECT_EQ(record.hitGeometry, nullptr);
            EXPECT_EQ(record.position.x, 0.0f);
            EXPECT_EQ(record.position.w, 0.0f);
            EXPECT_EQ(record.reserved, -1);
            EXPECT_EQ(record.destroyed, 0);
        }
    // The links fire once, after the damage, with the node's own id.
    EXPECT_EQ(relay->heard, std::vector<int32_t>{node->GetEntityId()});
}

TEST(krHurtEntity, WithoutTargetLinksTheInstigatorsEntitiesAndWithoutASourceZero)
{
    DriverNodeRig rig;
    DamageNote* hurt = rig.Add<DamageNote>();
    FixedAnswer* instigator = rig.Add<FixedAnswer>();
    instigator->ids = {hurt->GetEntityId()};
    krHurtEntity* node = rig.Add<krHurtEntity>();
    // With no target links, the id passed to the firing is the one asked for targets.
    rig.Fire(*node, instigator->GetEntityId());
    ASSERT_EQ(hurt->taken.size(), 1u);
    EXPECT_EQ(hurt->taken[0].source, 0);
    EXPECT_EQ(hurt->taken[0].kind, 1) << "explosion by default";
    EXPECT_EQ(hurt->taken[0].amount, 0.0f) << "a damage of 0 is sent as any other";
    // A source that stands for nothing names no source either.
    FixedAnswer* empty = rig.Add<FixedAnswer>();
    node->sourceLink = empty->GetEntityId();
    rig.Fire(*node, instigator->GetEntityId());
    EXPECT_EQ(hurt->taken.at(1).source, 0);
}

TEST(krHurtEntity, DisabledItNeitherHurtsNorFires)
{
    DriverNodeRig rig;
    DamageNote* hurt = rig.Add<DamageNote>();
    FixedAnswer* target = rig.Add<FixedAnswer>();
    target->ids = {hurt->GetEntityId()};
    TestRelay* relay = rig.Add<TestRelay>();
    krHurtEntity* node = rig.Add<krHurtEntity>();
    node->targetLinks = {target->GetEntityId()};
    node->links = {relay->GetEntityId()};
    node->enabled = 0;
    rig.Fire(*node);
    EXPECT_TRUE(hurt->taken.empty());
    // A disabled node does not even ask its targets for ids.
    EXPECT_EQ(target->asked, 0);
    EXPECT_TRUE(relay->heard.empty());
}

} // namespace
