/*
 * Tests the mission action that puts computer drivers into cars. DriverNodeRig builds a scene of
 * cars, CarSource nodes that answer which entities they stand for, and TestRelay nodes that record
 * who fired them, then fires the krCreateAIDriver node. A firing asks the target links, or the
 * instigator when there are none, for ids and records them in drivenCars. For each answered car it
 * makes a krAIDriver carrying the node's settings, then fires the node's links. The tests cover
 * which answered ids are taken, followPath, a human driver being replaced, a client's early stop,
 * cars that are gone and a disabled node.
 */
#include "game/missions/actions/krCreateAIDriver.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krCreateAIDriver, DrivesTheLastCarOfEachTargetAndHandsItsSettingsOver)
{
    DriverNodeRig rig;
    krNewCar* first = rig.AddCar();
    krNewCar* second = rig.AddCar();
    krNewCar* third = rig.AddCar();
    // The third car starts with its lights off, so the headlights check below shows that lightsOn
    // switched them on.
    third->SetHeadlights(0);
    CarSource* both = rig.Source({first->GetEntityId(), second->GetEntityId()});
    CarSource* none = rig.Source({});
    CarSource* one = rig.Source({third->GetEntityId()});
    CarSource* instigator = rig.Source({first->GetEntityId()});
    TestRelay* relay = rig.Add<TestRelay>();
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    node->targetLinks = {both->GetEntityId(), none->GetEntityId(), one->GetEntityId()};
    // The drivers must receive the path links exactly as set, 42 included.
    node->pathLinks = {relay->GetEntityId(), 42};
    node->links = {relay->GetEntityId()};
    node->lightsOn = 1;
    node->maxVelocity = 80.0f;
    node->maxAcceleration = 0.25f;
    node->weaponControl = 0;
    node->crushTraffic = 1;
    node->respawnNearTarget = 1;

    // Worked case: both answers {first, second}, none answers {}, and one answers {third}. Only
    // the last id of each answer is taken, so drivenCars is {second, third}. The empty answer adds
    // nothing and the first car gets no driver.
    rig.Fire(*node, instigator->GetEntityId());
    EXPECT_EQ(node->drivenCars, (std::vector<int32_t>{second->GetEntityId(), third->GetEntityId()}));
    EXPECT_EQ(instigator->asked, 0) << "target links are there, so the instigator is never asked";
    const std::vector<krAIDriver*> drivers = rig.All<krAIDriver>();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0]->carId, second->GetEntityId());
    EXPECT_EQ(drivers[1]->carId, third->GetEntityId());
    for (const krAIDriver* driver : drivers)
    {
        EXPECT_TRUE(driver->IsEnabled());
        EXPECT_EQ(driver->targets, node->pathLinks);
        EXPECT_EQ(driver->maxVelocity, 80.0f);
        EXPECT_EQ(driver->maxAcceleration, 0.25f);
        EXPECT_EQ(driver->weaponControl, 0);
        // The node never sets boostControl, yet each driver is expected to have it as 1.
        EXPECT_EQ(driver->boostControl, 1);
        EXPECT_EQ(driver->crushTraffic, 1);
        EXPECT_TRUE(driver->respawnUsed);
        EXPECT_NE(driver->GetSteering(), nullptr);
    }
    EXPECT_EQ(second->Looks().HeadlightsOn(), 1);
    EXPECT_EQ(third->Looks().HeadlightsOn(), 1);
    // DriverId stays 0, so the car's crew record does not name the new computer driver.
    EXPECT_EQ(second->Crew().DriverId(), 0) << "the computer's driver is not recorded in the car";
    EXPECT_EQ(relay->heard, std::vector<int32_t>{node->GetEntityId()});
    // Asked which entities it stands for, the node answers its driven cars. The ids passed in, 7
    // and 8, do not appear in the expected answer.
    EXPECT_EQ(rig.Targets(*node, {7, 8}), node->drivenCars);
}

TEST(krCreateAIDriver, WithoutTargetLinksTheInstigatorIsAskedAndNothingStillFires)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    CarSource* source = rig.Source({car->GetEntityId()});
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    TestRelay* relay = rig.Add<TestRelay>();
    node->links = {relay->GetEntityId()};
    // The car node fires the driver node with its own id.
    source->links = {node->GetEntityId()};
    // Firing the source fires the node with the source as instigator. The node has no target
    // links, so the source is asked, and its single car is taken.
    rig.Fire(*source);
    EXPECT_EQ(node->drivenCars, std::vector<int32_t>{car->GetEntityId()});
    EXPECT_EQ(rig.All<krAIDriver>().size(), 1u);
    // No instigator entity: nothing is taken, the links still fire.
    rig.Fire(*node, 0x7777);
    EXPECT_EQ(node->drivenCars.size(), 1u);
    EXPECT_EQ(relay->heard.size(), 2u);
}

TEST(krCreateAIDriver, FollowPathAndIdsOfOtherEntitiesAreRecordedWithoutADriver)
{
    // An answered id that is no car is recorded but never written into as one.
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    car->SetHeadlights(0);
    TestProp* prop = rig.Add<TestProp>();
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    TestRelay* relay = rig.Add<TestRelay>();
    node->targetLinks = {rig.Source({car->GetEntityId()})->GetEntityId(),
                         rig.Source({prop->GetEntityId()})->GetEntityId()};
    node->links = {relay->GetEntityId()};
    node->lightsOn = 1;
    // With followPath set, both answered ids are recorded, the prop's as well as the car's. No
    // driver is made and no car is changed, so the lights stay off even though lightsOn is 1.
    node->followPath = 1;
    rig.Fire(*node);
    EXPECT_EQ(node->drivenCars, (std::vector<int32_t>{car->GetEntityId(), prop->GetEntityId()}));
    EXPECT_TRUE(rig.All<krAIDriver>().empty());
    EXPECT_EQ(car->Looks().HeadlightsOn(), 0) << "no car is touched";
    EXPECT_EQ(relay->heard.size(), 1u);

    node->followPath = 0;
    // With followPath cleared, the same answers give one driver, for the car only. The prop stays
    // in the scene unchanged.
    rig.Fire(*node);
    ASSERT_EQ(rig.All<krAIDriver>().size(), 1u);
    EXPECT_EQ(rig.All<krAIDriver>()[0]->carId, car->GetEntityId());
    EXPECT_EQ(rig.scene.GetEntity(prop->GetEntityId()), prop);
}

TEST(krCreateAIDriver, TakesOverAPlayersCarAndASecondFiringAddsASecondDriver)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    auto humanOwned = std::make_unique<krHumanDriver>(rig.game, 0, 0);
    auto* human = humanOwned.get();
    human->carId = car->GetEntityId();
    const int32_t humanId = rig.scene.AddEntity(std::move(humanOwned));
    // Binding the slot makes the car's crew record name the human, which the assertion below
    // confirms before the node fires.
    human->BindPlayerSlot();
    ASSERT_EQ(car->Crew().DriverId(), humanId);
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    node->targetLinks = {rig.Source({car->GetEntityId()})->GetEntityId()};

    rig.Fire(*node);
    // The firing removes the human driver entity, but the player slot and the car's crew record
    // both keep their old values.
    EXPECT_EQ(rig.scene.GetEntity(humanId), nullptr);
    EXPECT_EQ(rig.game.slots[0].car, car->GetEntityId()) << "the slot still names the car";
    EXPECT_EQ(car->Crew().DriverId(), humanId) << "the car's record is left as it was";
    // Kept as designed: the second driver does not find the first.
    rig.Fire(*node);
    EXPECT_EQ(rig.All<krAIDriver>().size(), 2u);
    EXPECT_EQ(node->drivenCars, (std::vector<int32_t>{car->GetEntityId(), car->GetEntityId()}));
}

TEST(krCreateAIDriver, TheAnswerDropsCarsThatAreGone)
{
    DriverNodeRig rig;
    krNewCar* first = rig.AddCar();
    krNewCar* second = rig.AddCar();
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    node->followPath = 1;
    node->targetLinks = {rig.Source({first->GetEntityId()})->GetEntityId(),
                         rig.Source({second->GetEntityId()})->GetEntityId()};
    rig.Fire(*node);
    const int32_t kept = second->GetEntityId();
    // With first deleted, asking the node again drops its id. drivenCars is updated too and keeps
    // only second.
    rig.scene.DeleteEntity(first, true);
    EXPECT_EQ(rig.Targets(*node), std::vector<int32_t>{kept});
    EXPECT_EQ(node->drivenCars, std::vector<int32_t>{kept});
}

TEST(krCreateAIDriver, AClientRecordsTheFirstCarAndStops)
{
    DriverNodeRig rig;
    rig.game.client = true;
    krNewCar* first = rig.AddCar();
    krNewCar* second = rig.AddCar();
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    TestRelay* relay = rig.Add<TestRelay>();
    node->links = {relay->GetEntityId()};
    node->localFire = 1;
    node->targetLinks = {rig.Source({first->GetEntityId()})->GetEntityId(),
                         rig.Source({second->GetEntityId()})->GetEntityId()};
    // On a client with localFire set, only the first answered car is recorded. No driver is made
    // and the links are not fired.
    rig.Fire(*node);
    EXPECT_EQ(node->drivenCars, std::vector<int32_t>{first->GetEntityId()});
    EXPECT_TRUE(rig.All<krAIDriver>().empty());
    EXPECT_TRUE(relay->heard.empty());
    // Without an answer the action reaches the firing, which fires locally here.
    node->targetLinks = {rig.Source({})->GetEntityId()};
    rig.Fire(*node);
    EXPECT_EQ(relay->heard.size(), 1u);
}

TEST(krCreateAIDriver, DisabledItDoesNothing)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    CarSource* source = rig.Source({car->GetEntityId()});
    krCreateAIDriver* node = rig.Add<krCreateAIDriver>();
    TestRelay* relay = rig.Add<TestRelay>();
    node->links = {relay->GetEntityId()};
    node->enabled = 0;
    // With enabled at 0, the source given as instigator is never asked, nothing is recorded and no
    // link fires.
    rig.Fire(*node, source->GetEntityId());
    EXPECT_EQ(source->asked, 0);
    EXPECT_TRUE(node->drivenCars.empty());
    EXPECT_TRUE(relay->heard.empty());
}

} // namespace
