// The demo mission's start: its two car nodes make their cars on the grid, and
// the first gate of the course opens for each.
#include "game/missions/actions/krCreateCar.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

namespace
{

TEST(krDemoGrid, TheStartMakesTwoCarsForWhichTheFirstGateOpensWhileTheyStandOutsideIt)
{
    const ListedCarFolders folders({u"SkarDemo"});
    RaceRig rig;
    const std::vector<int32_t> roots = rig.Load(mission::DemoMission());
    ASSERT_EQ(roots.size(), 2u);
    std::vector<krMessageReceiver*> nodes;
    rig.scene.FindAllEntitiesOfClass(nodes, krCreateCar::ClassId);
    ASSERT_EQ(nodes.size(), 2u);
    rig.Fire(*rig.scene.GetEntity(roots[0]), 0);

    std::vector<int32_t> cars;
    for (krMessageReceiver* entity : nodes)
    {
        const auto* node = static_cast<krCreateCar*>(entity);
        ASSERT_EQ(node->created.size(), 1u);
        ASSERT_EQ(node->links.size(), 1u);
        EXPECT_EQ(node->links[0], static_cast<krCreateCar*>(nodes[0])->links[0]) << "the same first gate";
        cars.push_back(node->created[0]);
        auto* car = dynamic_cast<krNewCar*>(rig.scene.GetEntity(node->created[0]));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->settings->Name.View(), u"SkarDemo");
    }
    const auto* gate = rig.Get<krCheckpoint>(static_cast<krCreateCar*>(nodes[0])->links[0]);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->activeCars, cars);
    for (krMessageReceiver* entity : nodes)
    {
        const krVertex place = static_cast<krCreateCar*>(entity)->position;
        EXPECT_FALSE(krCheckpoint::InPassBox(gate->ToGateLocal(place), gate->EffectiveSize()))
            << "a car starts before the gate, not in it";
    }
}

} // namespace
