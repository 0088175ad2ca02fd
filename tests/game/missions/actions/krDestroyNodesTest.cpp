/*
 * Tests two mission nodes that remove entities named in the target answers of their links. The
 * AI-driver remover deletes the driver each answered car records and, unless keepCar is set, the
 * car itself. The entity remover deletes every answered id once. TwoDrivenCars puts the player in
 * one car through the human-driver node and the computer in another through the AI-driver node,
 * then records a separate krDriver in the computer's car. Links are only asked, never fired, and
 * every answer goes into one shared list, to which the human-driver node appends slot zero's car.
 */
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "tests/game/missions/actions/krDriverNodesRig.h"

#include <gtest/gtest.h>

namespace
{

// A player in one car (through the human-driver node), the computer in
// another (through the AI-driver node), that car also recording a driver of
// its own, as a race driver is recorded.
struct TwoDrivenCars
{
    TwoDrivenCars()
    {
        playerCar = rig.AddCar();
        botCar = rig.AddCar();
        human = rig.Add<krCreateHumanDriver>();
        human->targetLinks = {rig.Source({playerCar->GetEntityId()})->GetEntityId()};
        bot = rig.Add<krCreateAIDriver>();
        bot->targetLinks = {rig.Source({botCar->GetEntityId()})->GetEntityId()};
        // The human node puts the player in playerCar and slot zero; the AI node places the
        // computer's driver.
        rig.Fire(*human);
        rig.Fire(*bot);
        // This krDriver is what the computer's car records; the AI driver itself is not recorded
        // there.
        recorded = rig.Add<krDriver>()->GetEntityId();
        botCar->SetDriver(recorded);
        playerCarId = playerCar->GetEntityId();
        botCarId = botCar->GetEntityId();
        playerId = human->driverId;
        computerId = rig.All<krAIDriver>().at(0)->GetEntityId();
    }
    bool Has(int32_t id) const { return rig.scene.GetEntity(id) != nullptr; }

    DriverNodeRig rig;
    krNewCar* playerCar = nullptr;
    krNewCar* botCar = nullptr;
    krCreateHumanDriver* human = nullptr;
    krCreateAIDriver* bot = nullptr;
    int32_t recorded = 0, playerCarId = 0, botCarId = 0, playerId = 0, computerId = 0;
};

TEST(krDestroyAIDriver, RemovesRecordedDriversAndUnlessKeptTheirCars)
{
    for (const uint8_t keep : {0, 1})
    {
        TwoDrivenCars cars;
        krDestroyAIDriver* node = cars.rig.Add<krDestroyAIDriver>();
        TestRelay* relay = cars.rig.Add<TestRelay>();
        node->keepCar = keep;
        // The relay among the links is asked but answers nothing and is never fired.
        node->links = {cars.bot->GetEntityId(), relay->GetEntityId()};
        cars.rig.Fire(*node);
        EXPECT_FALSE(cars.Has(cars.recorded)) << int(keep);
        EXPECT_EQ(cars.Has(cars.botCarId), keep == 1);
        if (keep)
        {
            // When the car is kept, its recorded driver is cleared to 0.
            EXPECT_EQ(cars.botCar->Crew().DriverId(), 0);
        }
        EXPECT_TRUE(cars.Has(cars.computerId)) << "the computer's driver is not recorded in the car";
        EXPECT_TRUE(relay->heard.empty()) << "links are asked, never fired";

        // Second pass: the human node answers with the player car, whose recorded driver is the
        // player.
        node->links = {cars.human->GetEntityId()};
        cars.rig.Fire(*node);
        EXPECT_FALSE(cars.Has(cars.playerId)) << int(keep);
        EXPECT_EQ(cars.Has(cars.playerCarId), keep == 1);
    }
}

TEST(krDestroyAIDriver, ACarWithoutADriverAndIdsOfOtherEntities)
{
    DriverNodeRig rig;
    krNewCar* car = rig.AddCar();
    TestProp* prop = rig.Add<TestProp>();
    krDestroyAIDriver* node = rig.Add<krDestroyAIDriver>();
    FixedAnswer* answer = rig.Add<FixedAnswer>();
    // The prop is skipped because it is no car, and the car has no driver to remove.
    answer->ids = {prop->GetEntityId(), car->GetEntityId()};
    node->links = {answer->GetEntityId()};
    node->keepCar = 1;
    rig.Fire(*node);
    // With keepCar 1 and no driver there is nothing to delete.
    EXPECT_EQ(rig.scene.GetEntity(car->GetEntityId()), car);
    EXPECT_EQ(rig.scene.GetEntity(prop->GetEntityId()), prop);
    node->keepCar = 0;
    const int32_t carId = car->GetEntityId();
    rig.Fire(*node);
    EXPECT_EQ(rig.scene.GetEntity(carId), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(prop->GetEntityId()), prop) << "only cars are removed";
    // Without links nothing at all happens.
    node->links.clear();
    const int32_t count = rig.scene.GetEntityCount();
    rig.Fire(*node);
    EXPECT_EQ(rig.scene.GetEntityCount(), count);
}

TEST(krDestroyAIDriver, AnAppendingAnswerBringsEarlierCarsRoundHarmlessly)
{
    // One list for the whole action: the player node's answer appends to it.
    for (const bool humanFirst : {true, false})
        for (const uint8_t keep : {0, 1})
        {
            TwoDrivenCars cars;
            krDestroyAIDriver* node = cars.rig.Add<krDestroyAIDriver>();
            node->keepCar = keep;
            // Both nodes fill the same list, so the cars' fates must not depend on which node
            // answers first.
            node->links = humanFirst
                              ? std::vector<int32_t>{cars.human->GetEntityId(), cars.bot->GetEntityId()}
                              : std::vector<int32_t>{cars.bot->GetEntityId(), cars.human->GetEntityId()};
            cars.rig.Fire(*node);
            const std::string what = std::string(humanFirst ? "player first" : "computer first") +
                                     (keep ? ", cars kept" : ", cars removed");
            EXPECT_FALSE(cars.Has(cars.playerId)) << what;
            EXPECT_FALSE(cars.Has(cars.recorded)) << what;
            EXPECT_EQ(cars.Has(cars.playerCarId), keep == 1) << what;
            EXPECT_EQ(cars.Has(cars.botCarId), keep == 1) << what;
            // The computer's unrecorded driver survives in every order and keep setting.
            EXPECT_TRUE(cars.Has(cars.computerId)) << what;
        }
}

TEST(krDestroyEntity, DeletesEveryAnsweredEntityOnceWithTheRemovalFlagClear)
{
    DriverNodeRig rig;
    std::vector<uint8_t> removals;
    DamageNote* effect = rig.Add<DamageNote>();
    effect->removals = &removals;
    krNewCar* car = rig.AddCar();
    CarSource* source = rig.Source({car->GetEntityId()});
    FixedAnswer* first = rig.Add<FixedAnswer>();
    FixedAnswer* second = rig.Add<FixedAnswer>();
    // Both answers name the same effect, which must still be deleted only once.
    first->ids = second->ids = {effect->GetEntityId()};
    TestRelay* relay = rig.Add<TestRelay>();
    krDestroyEntity* node = rig.Add<krDestroyEntity>();
    // The links mix two duplicate answers, a car source, a relay and an id that names nothing.
    node->links = {first->GetEntityId(), second->GetEntityId(), source->GetEntityId(), relay->GetEntityId(),
                   0x7777};
    const int32_t carId = car->GetEntityId();

    node->enabled = 0;
    rig.Fire(*node);
    // Disabled, the node deletes nothing.
    EXPECT_TRUE(removals.empty());
    node->enabled = 1;
    rig.Fire(*node);
    // One removal, made with the flag 0.
    EXPECT_EQ(removals, std::vector<uint8_t>{0});
    EXPECT_EQ(rig.scene.GetEntity(carId), nullptr);
    // Every link is asked, including the duplicate answer.
    EXPECT_EQ(second->asked, 1);
    // Only the answered car goes; the node that answered with it stays.
    EXPECT_EQ(rig.scene.GetEntity(source->GetEntityId()), source) << "the car node itself stays";
    EXPECT_TRUE(relay->heard.empty());
}

TEST(krDestroyEntity, MayDeleteItselfAndTheNodeThatFiredIt)
{
    DriverNodeRig rig;
    TestRelay* relay = rig.Add<TestRelay>();
    krDestroyEntity* node = rig.Add<krDestroyEntity>();
    FixedAnswer* answer = rig.Add<FixedAnswer>();
    const int32_t relayId = relay->GetEntityId(), nodeId = node->GetEntityId();
    // The answer names the relay that fires, the destroying node and the answer itself.
    answer->ids = {relayId, nodeId, answer->GetEntityId()};
    relay->links = {nodeId};
    // Asked twice, the answer gives the same ids twice, and each entity is still deleted without
    // trouble.
    node->links = {answer->GetEntityId(), answer->GetEntityId()};
    rig.Fire(*relay);
    // All three are gone, including the node itself and the relay that fired it.
    EXPECT_EQ(rig.scene.GetEntityCount(), 0);

    krDestroyEntity* alone = rig.Add<krDestroyEntity>();
    FixedAnswer* self = rig.Add<FixedAnswer>();
    self->ids = {alone->GetEntityId()};
    alone->links = {self->GetEntityId()};
    rig.Fire(*alone);
    // The node deleted only itself, so its answer is the one entity left.
    EXPECT_EQ(rig.scene.GetEntityCount(), 1);
}

} // namespace
