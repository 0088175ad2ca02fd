// The demo mission's start: its rush players' car nodes make their cars on the
// grid, the first gate of the course opens for each, the rush start gives
// them drivers, and when its countdown ends the shot over the start runs and
// the race starts.
#include "game/camera/krCamera.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The players and the start get rig.rush as their context by hand before the first root fires. The
// test then checks that each of the eight car nodes made one car, that every node links to one
// shared gate, and that the gate's active list holds exactly those cars in node order.
TEST(krDemoGrid, TheStartMakesEightCarsForWhichTheFirstGateOpensWhileTheyStandOutsideIt)
{
    // Only the "SkarDemo" folder is listed, so it is the car every node builds, and the loop
    // checks that by name.
    const ListedCarFolders folders({u"SkarDemo"});
    RushRig rig;
    rig.AddSlot();
    const std::vector<int32_t> roots = rig.Load(mission::DemoMission());
    // Load returns the mission's root trigger ids. The demo has two, and only the first is fired
    // here.
    ASSERT_EQ(roots.size(), 2u);
    std::vector<krMessageReceiver*> nodes;
    rig.scene.FindAllEntitiesOfClass(nodes, krCreateCar::ClassId);
    ASSERT_EQ(nodes.size(), 8u);
    std::vector<krMessageReceiver*> players;
    rig.scene.FindAllEntitiesOfClass(players, krRushCreatePlayer::ClassId);
    // With rig.rush as context, the players write into rig.rush, where players[i].carEntityId is
    // read below.
    for (krMessageReceiver* player : players)
        static_cast<krTrigger*>(player)->context = &rig.rush;
    auto* start = static_cast<krRushStart*>(rig.scene.FindEntityOfClass(krRushStart::ClassId));
    ASSERT_NE(start, nullptr);
    start->context = &rig.rush;
    // The whole start chain runs inside this one call with instigator 0, since the checks that
    // follow read its results without any stepping.
    rig.Fire(*rig.scene.GetEntity(roots[0]), 0);

    std::vector<int32_t> cars;
    for (krMessageReceiver* entity : nodes)
    {
        const auto* node = static_cast<krCreateCar*>(entity);
        ASSERT_EQ(node->created.size(), 1u);
        ASSERT_EQ(node->links.size(), 1u);
        // The comparison is with nodes[0]'s link rather than a fixed id, so the check holds
        // whatever id the mission gives its first gate.
        EXPECT_EQ(node->links[0], static_cast<krCreateCar*>(nodes[0])->links[0]) << "the same first gate";
        cars.push_back(node->created[0]);
        auto* car = dynamic_cast<krNewCar*>(rig.scene.GetEntity(node->created[0]));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Settings()->Name.View(), u"SkarDemo");
    }
    // Player i maps to the car of node i in the order FindAllEntitiesOfClass returned them.
    // Checking the first and the last pins that order at both ends.
    EXPECT_EQ(rig.rush.players[0].carEntityId, cars[0]) << "Player 1 drives the first";
    EXPECT_EQ(rig.rush.players[7].carEntityId, cars[7]);
    const auto* gate = rig.Get<krCheckpoint>(static_cast<krCreateCar*>(nodes[0])->links[0]);
    ASSERT_NE(gate, nullptr);
    // Vector equality also compares order, so the gate must list the cars in the order their nodes
    // were found.
    EXPECT_EQ(gate->activeCars, cars);
    for (krMessageReceiver* entity : nodes)
    {
        const krVertex place = static_cast<krCreateCar*>(entity)->position;
        // Each node's spawn position is moved into the gate's local frame and tested against the
        // gate's effective pass box, so the check follows the gate's rotation and size rather than
        // a plain distance.
        EXPECT_FALSE(krCheckpoint::InPassBox(gate->ToGateLocal(place), gate->EffectiveSize()))
            << "a car starts before the gate, not in it";
    }
    EXPECT_EQ(start->createdDrivers.size(), 8u);
    // No update has run since the start fired, so the countdown still reads its full 3 seconds.
    EXPECT_EQ(start->countdown, 3.0f);
}

// Only the loaded wiring is checked here, and nothing is fired.
TEST(krDemoGrid, TheCountdownsEndStartsTheShotAndTheStandings)
{
    RushRig rig;
    const std::vector<int32_t> roots = rig.Load(mission::DemoMission());
    ASSERT_FALSE(roots.empty());
    const auto* start = static_cast<krRushStart*>(rig.scene.FindEntityOfClass(krRushStart::ClassId));
    ASSERT_NE(start, nullptr);
    // The links are checked by position: 0 is the camera, 1 the script variable, 2 the traffic
    // spawner and 3 the pedestrian spawner. Reordering them in the mission breaks this test.
    ASSERT_EQ(start->links.size(), 4u);
    EXPECT_NE(rig.Get<krCreateCamera>(start->links[0]), nullptr);
    // The traffic spawner passes the start on to the traffic.
    const auto* spawner = rig.Get<krSpawnTraffic>(start->links[2]);
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->links.size(), 1u);
    EXPECT_NE(rig.Get<krTrafficManager>(spawner->links[0]), nullptr);
    EXPECT_EQ(spawner->parameters.count, 24);
    EXPECT_EQ(spawner->lights, 0);
    const auto* pedestrians = rig.Get<krSpawnPedestrians>(start->links[3]);
    ASSERT_NE(pedestrians, nullptr);
    EXPECT_EQ(pedestrians->parameters.removeDistance, 3200.0f);
    const auto* variable = rig.Get<krEditorAddVariable>(start->links[1]);
    ASSERT_NE(variable, nullptr);
    // FinishStart() starts the game's first finish line (see the finish tests), and that is how
    // the countdown's end starts the standings.
    EXPECT_TRUE(variable->scriptText.EqualsW(u"FinishStart()"));
    EXPECT_EQ(start->subjects.size(), 8u);
    const auto* finish = static_cast<krFinish*>(rig.scene.FindEntityOfClass(krFinish::ClassId));
    ASSERT_NE(finish, nullptr);
    // The finish draws its racers from the same sources as the start's eight subjects, so the
    // standings cover exactly the grid.
    EXPECT_EQ(finish->racerSources, start->subjects);
    const auto* root = rig.Get<krTrigger>(roots[0]);
    // Counting, rather than just finding, also rules out the root firing the start twice.
    EXPECT_EQ(std::count(root->links.begin(), root->links.end(), start->GetEntityId()), 1);
    EXPECT_EQ(std::count(root->links.begin(), root->links.end(), start->links[0]), 0)
        << "the shot waits for the countdown";
}

// The shot's view as a camera makes it from each key: the start gate ahead and
// near the middle, the world's up still up (a rolled shot turns it sideways).
TEST(krDemoGrid, TheShotOverTheStartLooksAtTheGateUpright)
{
    RushRig rig;
    ASSERT_FALSE(rig.Load(mission::DemoMission()).empty());
    const auto* shot = static_cast<krCreateCamera*>(rig.scene.FindEntityOfClass(krCreateCamera::ClassId));
    ASSERT_NE(shot, nullptr);
    // The 3x4 view matrix is applied to (p, w). With w = 1 a point picks up the translation; with
    // w = 0 a direction ignores it.
    const auto viewed = [](const krMatrix34& view, const krVertex& p, float w)
    {
        float out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = view.m[i][0] * p.x + view.m[i][1] * p.y + view.m[i][2] * p.z + view.m[i][3] * w;
        return krVertex{out[0], out[1], out[2], 0.0f};
    };
    for (const krCameraPose* key : {&shot->track.start, &shot->track.end})
    {
        const krMatrix34 view =
            krCamera::ComputeViewMatrix(key->position, key->orientation, krVertex{1.0f, 1.0f, 1.0f, 0.0f});
        const krVertex gate = viewed(view, krVertex{0.0f, 0.0f, -60.0f, 0.0f}, 1.0f);
        EXPECT_GT(gate.z, 0.0f) << "the gate is in front";
        EXPECT_NEAR(gate.x / gate.z, 0.0f, 1e-4f) << "straight ahead along the course";
        // A ratio of |y/z| < 0.5 keeps the gate within about 26.6 degrees of the view axis
        // vertically, since atan(0.5) ≈ 26.6°.
        EXPECT_LT(std::abs(gate.y / gate.z), 0.5f) << "within the field of view";
        const krVertex up = viewed(view, krVertex::UnitY, 0.0f);
        // up.y > 0.8 still lets the shot pitch by up to about 36.9 degrees, since acos(0.8) ≈
        // 36.9°.
        EXPECT_GT(up.y, 0.8f) << "the world's up is the picture's up";
        EXPECT_NEAR(up.x, 0.0f, 1e-4f) << "no roll";
        // The chase camera's handedness: looking along +x, the world's -z is on the right.
        EXPECT_GT(viewed(view, krVertex{0.0f, 0.0f, -1.0f, 0.0f}, 0.0f).x, 0.99f);
    }
}

} // namespace
