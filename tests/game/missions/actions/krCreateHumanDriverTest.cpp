/*
 * Tests the node that puts the player into a car. It asks each target link in turn and takes the
 * last id of an answer when that id is a car in the scene. It drives the first such car and falls
 * back to the instigator when none is found. The driver then takes player slot zero with the car,
 * the slot's camera follows the car and settles, and the node relays its own id. Disabled firing,
 * resets, the answer that adds slot zero's car, and rigs lacking slot zero or a camera are covered
 * too.
 */
#include "game/missions/actions/krCreateHumanDriver.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

TEST(krCreateHumanDriver, TheFirstCarFoundGetsThePlayerAndTheCameraSettles)
{
    DriverNodeRig rig;
    krNewCar* first = rig.AddCar();
    krNewCar* second = rig.AddCar();
    TestProp* other = rig.Add<TestProp>();
    // Only the last id of an answer counts, and only when it is there.
    FixedAnswer* gone = rig.Add<FixedAnswer>();
    // The last id, 0x7777, names no entity, so this answer gives no car even though its first id
    // is one.
    gone->ids = {first->GetEntityId(), 0x7777};
    FixedAnswer* several = rig.Add<FixedAnswer>();
    // The last id is the first car, so this answer decides, although the prop stands first.
    several->ids = {other->GetEntityId(), first->GetEntityId()};
    CarSource* later = rig.Source({second->GetEntityId()});
    // The instigator could also give a car, but it is never asked once a target has given one.
    CarSource* instigator = rig.Source({second->GetEntityId()});
    TestRelay* relay = rig.Add<TestRelay>();
    krCreateHumanDriver* node = rig.Add<krCreateHumanDriver>();
    node->targetLinks = {gone->GetEntityId(), several->GetEntityId(), later->GetEntityId()};
    node->links = {relay->GetEntityId()};
    // Set to 0 to show the default driver state does not keep the new driver disabled.
    krVariables.Set(krString(u"DefaultDriverState"), krString(u"0"));

    rig.Fire(*node, instigator->GetEntityId());
    const std::vector<krHumanDriver*> drivers = rig.All<krHumanDriver>();
    ASSERT_EQ(drivers.size(), 1u);
    const krHumanDriver& driver = *drivers[0];
    EXPECT_EQ(driver.carId, first->GetEntityId());
    EXPECT_TRUE(driver.IsEnabled()) << "enabled whatever the default says";
    EXPECT_EQ(driver.playerIndex, 0);
    EXPECT_EQ(driver.seatIndex, 0);
    EXPECT_EQ(node->driverId, driver.GetEntityId());
    EXPECT_EQ(first->Crew().DriverId(), driver.GetEntityId());
    EXPECT_EQ(rig.game.slots[0].car, first->GetEntityId());
    EXPECT_EQ(rig.game.slots[0].driver, driver.GetEntityId());
    EXPECT_EQ(rig.Camera().targetId, first->GetEntityId());
    // 100 per firing; the reset test sees 200 after two firings.
    EXPECT_EQ(rig.Camera().settles, 100);
    // Targets after the deciding one are still asked.
    EXPECT_EQ(later->asked, 1) << "every target is asked, the first car is driven";
    EXPECT_EQ(instigator->asked, 0);
    EXPECT_EQ(relay->heard, std::vector<int32_t>{node->GetEntityId()});
}

TEST(krCreateHumanDriver, WithoutACarFromTheTargetsTheInstigatorDecides)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    CarSource* source = rig.Source({car->GetEntityId()});
    krCreateHumanDriver* node = rig.Add<krCreateHumanDriver>();
    // A source answering nothing leaves the targets without a car.
    node->targetLinks = {rig.Source({})->GetEntityId()};
    // The car node fires with its own id: the player gets the car it made.
    source->links = {node->GetEntityId()};
    rig.Fire(*source);
    ASSERT_EQ(rig.All<krHumanDriver>().size(), 1u);
    EXPECT_EQ(rig.All<krHumanDriver>()[0]->carId, car->GetEntityId());
}

TEST(krCreateHumanDriver, NoCarOrDisabledMakesNoDriverAndOnlyTheEnabledNodeFires)
{
    DriverNodeRig rig;
    krCreateHumanDriver* node = rig.Add<krCreateHumanDriver>();
    TestRelay* relay = rig.Add<TestRelay>();
    node->links = {relay->GetEntityId()};
    // An instigator that is no entity gives no car; the node still relays, but the camera does not
    // settle.
    rig.Fire(*node, 0x7777);
    EXPECT_TRUE(rig.All<krHumanDriver>().empty());
    EXPECT_EQ(relay->heard.size(), 1u);
    EXPECT_EQ(rig.Camera().settles, 0);

    // Disabled, nothing happens even with a car among the targets: no driver and no relay.
    node->enabled = 0;
    node->targetLinks = {rig.Source({rig.AddCar()->GetEntityId()})->GetEntityId()};
    rig.Fire(*node);
    EXPECT_TRUE(rig.All<krHumanDriver>().empty());
    EXPECT_EQ(relay->heard.size(), 1u);
}

TEST(krCreateHumanDriver, AResetRemovesOnlyTheNewestDriver)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    krCreateHumanDriver* node = rig.Add<krCreateHumanDriver>();
    node->targetLinks = {rig.Source({car->GetEntityId()})->GetEntityId()};
    uint8_t unused = 0;
    // A reset before any firing leaves driverId at 0.
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(node->driverId, 0);

    rig.Fire(*node);
    const int32_t older = node->driverId;
    rig.Fire(*node);
    const int32_t newer = node->driverId;
    EXPECT_NE(older, newer);
    EXPECT_EQ(rig.All<krHumanDriver>().size(), 2u) << "kept as designed: the older driver stays";
    EXPECT_EQ(rig.game.slots[0].driver, newer);
    EXPECT_EQ(rig.Camera().settles, 200);
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(rig.scene.GetEntity(newer), nullptr);
    EXPECT_NE(rig.scene.GetEntity(older), nullptr);
    // driverId still holds the deleted id, so the second reset finds nothing and the older driver
    // remains.
    EXPECT_EQ(node->driverId, newer);
    EXPECT_EQ(rig.game.slots[0].car, car->GetEntityId()) << "car, slot and camera are left";
    krSendMessage<krTriggerReset>(*node, unused);
    EXPECT_EQ(rig.All<krHumanDriver>().size(), 1u);
}

TEST(krCreateHumanDriver, TheAnswerAppendsTheCarOfPlayerSlotZero)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    krCreateHumanDriver* node = rig.Add<krCreateHumanDriver>();
    // The request's ids stay, and slot 0's car is appended only once it is set.
    EXPECT_EQ(rig.Targets(*node, {5}), std::vector<int32_t>{5}) << "slot 0 has no car";
    rig.game.slots[0].car = car->GetEntityId();
    EXPECT_EQ(rig.Targets(*node, {5}), (std::vector<int32_t>{5, car->GetEntityId()}));
    rig.game.slots.clear();
    // With no slots, nothing is appended to the empty request.
    EXPECT_TRUE(rig.Targets(*node).empty());
}

TEST(krCreateHumanDriver, WithoutPlayerSlotZeroNoDriverAndWithoutACameraNoSettling)
{
    // Built with 0, the firing makes no driver and writes nothing to the console, yet it still
    // relays.
    DriverNodeRig serverRig(0);
    krNewCar* car = serverRig.AddCar();
    ConsoleCapture console;
    krCreateHumanDriver* node = serverRig.Add<krCreateHumanDriver>();
    TestRelay* relay = serverRig.Add<TestRelay>();
    node->targetLinks = {serverRig.Source({car->GetEntityId()})->GetEntityId()};
    node->links = {relay->GetEntityId()};
    serverRig.Fire(*node);
    EXPECT_TRUE(serverRig.All<krHumanDriver>().empty());
    EXPECT_EQ(node->driverId, 0);
    EXPECT_EQ(relay->heard.size(), 1u);
    EXPECT_TRUE(console.Lines().empty());

    DriverNodeRig rig;
    // Without a camera the car and driver are still set; only the settling is skipped.
    rig.game.slots[0].camera = nullptr;
    krNewCar* played = rig.AddCar();
    krCreateHumanDriver* player = rig.Add<krCreateHumanDriver>();
    player->targetLinks = {rig.Source({played->GetEntityId()})->GetEntityId()};
    rig.Fire(*player);
    EXPECT_EQ(rig.game.slots[0].car, played->GetEntityId());
    EXPECT_EQ(played->Crew().DriverId(), player->driverId);
    EXPECT_EQ(rig.Camera().settles, 0);
}

} // namespace
