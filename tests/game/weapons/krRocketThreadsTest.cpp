// Rockets whose boxes touch enemies and friends with the collision pass on
// four workers: the pair tests ask nobody, each enemy is hit once and no
// friend at all.
#include "tests/game/weapons/krRocketTestRig.h"

#include <gtest/gtest.h>

namespace
{

class RocketThreads : public RocketTest
{
protected:
    RocketThreads() : RocketTest(true) {}
};

TEST_F(RocketThreads, EachEnemyIsHitOnceAndNoFriendWithTheCollisionPassOnFourWorkers)
{
    struct Party
    {
        ProjectileTestParty* entity;
        std::unique_ptr<krBoxGeometry> shape;
    };
    std::vector<Party> parties;
    std::vector<int32_t> rockets;
    // Along the space's middle line, so the workers meet rockets at once.
    for (int i = 0; i < 32; ++i)
    {
        const krVertex at{0.0f, 0.0f, float(i) * 40.0f - 640.0f, 0.0f};
        Party& party =
            parties.emplace_back(Party{&AddParty(i % 2 == 0 ? 2 : 1),
                                       std::make_unique<krBoxGeometry>(krVertex{2.0f, 2.0f, 2.0f, 0.0f})});
        party.shape->SetCategoryBits(0x4);
        party.shape->receiver = party.entity;
        party.shape->SetPosition(at);
        physics.AddGeometry(party.shape.get());
        rockets.push_back(Launch(at, 0.0f).GetEntityId());
    }
    physics.Collide();
    for (int32_t id : rockets)
        if (krMessageReceiver* rocket = scene->GetEntity(id)) Step(*rocket, kRocketTestStep);
    for (size_t i = 0; i < parties.size(); ++i)
    {
        EXPECT_EQ(parties[i].entity->damages.size(), i % 2 == 0 ? 1u : 0u) << i;
        EXPECT_EQ(Alive(rockets[i]), i % 2 != 0) << i;
    }
    for (Party& party : parties)
        physics.RemoveGeometry(party.shape.get());
}

} // namespace
