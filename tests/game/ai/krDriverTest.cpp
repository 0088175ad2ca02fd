/*
 * The tests check the base driver and its subclasses against an AIRig scene. They cover the on/off
 * switch read from DefaultDriverState, how a driver finds its car by id inside its own scene, and
 * the bonus meter it reaches through that car. They also cover two class names registered with no
 * objects, how remote drivers join the scene under a given or next id, and one krGameReset
 * broadcast removing drivers of every class. Each test builds its own rig, and the rig's
 * destructor puts the configuration variables back, so a variable set in one test does not reach
 * the next.
 */
#include "game/ai/krDriver.h"

#include "engine/core/config/krVariables.h"
#include "game/ai/krAIDriver.h"
#include "game/ai/krDriverClassNames.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krRemoteDriver.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

namespace
{

TEST(krDriver, StartsEnabledUnlessDefaultDriverStateIsZero)
{
    AIRig rig;
    struct Case
    {
        const char16_t* value; // null: missing
        bool enabled;
    };
    // The missing case has to run first: once DefaultDriverState is set it stays set for the rest
    // of this rig's life. After that, "0" gives a disabled driver and "5" an enabled one.
    for (const Case& c : {Case{nullptr, true}, Case{u"0", false}, Case{u"5", true}})
    {
        if (c.value) krVariables.Set(krString(u"DefaultDriverState"), krString(c.value));
        krDriver driver;
        EXPECT_EQ(driver.IsEnabled(), c.enabled) << (c.value ? "set" : "missing");
        driver.Disable();
        EXPECT_FALSE(driver.IsEnabled());
        driver.Enable();
        EXPECT_TRUE(driver.IsEnabled());
    }
}

// A driver finds its car by carId, and only among the entities of the scene it is in. Id 0 finds
// nothing. Any entity id is found, but GetNewCar answers only for a krNewCar, so the driver's own
// id gives itself from GetCar and null from GetNewCar.
TEST(krDriver, FindsItsCarOnlyInItsSceneAndByANonZeroId)
{
    AIRig rig;
    krDriver outside;
    outside.carId = rig.car->GetEntityId();
    EXPECT_EQ(outside.GetCar(), nullptr) << "in no scene";
    krDriver* driver = rig.AddDriver();
    EXPECT_EQ(driver->GetCar(), rig.car);
    EXPECT_EQ(driver->GetNewCar(), rig.car);
    driver->carId = 0;
    EXPECT_EQ(driver->GetCar(), nullptr);
    driver->carId = driver->GetEntityId();
    EXPECT_EQ(driver->GetCar(), driver);
    EXPECT_EQ(driver->GetNewCar(), nullptr) << "a driver is no car";
}

TEST(krDriver, TheBonusMeterIsCappedAtOneOnlyAndPulses)
{
    AIRig rig;
    krDriver* driver = rig.AddDriver();
    // Starting from 0.5, adding 0.7 gives 1.2, which is capped to 1.0. Taking away 0.7 gives -0.2,
    // which is kept because there is no floor. The gain pulse reads 1 after either.
    for (const auto& [amount, meter] : {std::pair{0.7f, 1.0f}, std::pair{-0.7f, -0.2f}})
    {
        krCarInternals::Aids(*rig.car).bonusMeter = 0.5f;
        krCarInternals::Aids(*rig.car).bonusGainPulse = 0.0f;
        driver->AddCarBonus(amount);
        EXPECT_FLOAT_EQ(rig.car->Aids().BonusMeter(), meter);
        EXPECT_EQ(rig.car->Aids().BonusGainPulse(), 1.0f);
        EXPECT_FLOAT_EQ(driver->GetCarBonus(), meter);
    }
    // Without its car the meter is out of reach: nothing happens, it reads 0.
    rig.scene->DeleteEntity(rig.car, true);
    driver->AddCarBonus(0.5f);
    EXPECT_EQ(driver->GetCarBonus(), 0.0f);
}

// The class id and name of both classes can be computed without any instance, and the rig's scene
// holds no krGhostDriver.
TEST(krDriver, TwoNamesAreRegisteredWithoutObjects)
{
    EXPECT_EQ(krCarHUD::ClassId, ComputeClassId("krCarHUD"));
    EXPECT_EQ(krCarHUD::ClassName().View(), u"krCarHUD");
    EXPECT_EQ(krGhostDriver::ClassId, ComputeClassId("krGhostDriver"));
    EXPECT_EQ(krGhostDriver::ClassName().View(), u"krGhostDriver");
    AIRig rig;
    EXPECT_EQ(rig.scene->FindEntityOfClass(krGhostDriver::ClassId), nullptr);
}

TEST(krRemoteDriver, JoinsTheGameUnderTheIdGivenOrTheNextOne)
{
    AIRig rig;
    // Activate with id 0 takes the scene's next id, which is 40 here. A non-zero id is used as
    // given.
    rig.scene->SetNextEntityId(40);
    krRemoteDriver* next = krRemoteDriver::Activate(std::make_unique<krRemoteDriver>(), 0, rig.game);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetEntityId(), 40);
    krRemoteDriver* fixed = krRemoteDriver::Activate(std::make_unique<krRemoteDriver>(), 57, rig.game);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetEntityId(), 57);
    EXPECT_EQ(rig.scene->GetEntity(57), fixed);
    auto refused = std::make_unique<krRemoteDriver>();
    // An id already in use is refused. The unique_ptr still holds the driver afterwards, so
    // Activate does not take ownership when it returns null. The same holds when there is no
    // running game.
    EXPECT_EQ(krRemoteDriver::Activate(std::move(refused), 57, rig.game), nullptr) << "taken";
    EXPECT_NE(refused, nullptr) << "a refused driver stays its creator's";
    auto outside = std::make_unique<krRemoteDriver>();
    EXPECT_EQ(krRemoteDriver::Activate(std::move(outside), 0, krNoRunningGame()), nullptr) << "no game";
    EXPECT_NE(outside, nullptr);
}

TEST(krRemoteDriver, HandlesTheGameResetOnly)
{
    AIRig rig;
    krRemoteDriver* driver = krRemoteDriver::Activate(std::make_unique<krRemoteDriver>(), 0, rig.game);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsKindOf(krRemoteDriver::ClassId));
    EXPECT_TRUE(driver->IsKindOf(krDriver::ClassId));
    EXPECT_FALSE(driver->IsKindOf(krNewCar::ClassId));
    // Only krGameReset is handled (1). Update, render, scene-add and user input all report 0.
    for (int32_t message : {krUpdate::ClassId, krRender::ClassId, krSceneAdd::ClassId, krUserInput::ClassId})
        EXPECT_EQ(driver->HandlesMessage(message), 0);
    EXPECT_EQ(driver->HandlesMessage(krGameReset::ClassId), 1);
    const int32_t id = driver->GetEntityId();
    krSignalData reset;
    rig.scene->Broadcast<krGameReset>(reset);
    EXPECT_EQ(rig.scene->GetEntity(id), nullptr);
}

// Four drivers are made, one of each class. The AI driver needs its carId before Activate. Each
// one is kind of its own class and of krDriver, and no other, so a krHumanDriver is not a
// krAIDriver. A single reset broadcast then removes all four.
TEST(krDriver, OneGameResetRemovesTheDriversOfEveryClassAndEachKnowsItsKind)
{
    AIRig rig;
    rig.LoadNet(GridRecords(2, 2, 100.0f));
    std::vector<std::pair<krDriver*, int32_t>> drivers;
    drivers.push_back({rig.AddDriver<krDriver>(), krDriver::ClassId});
    drivers.push_back({rig.AddDriver<krHumanDriver>(rig.game, 0, 0), krHumanDriver::ClassId});
    krRemoteDriver* remote = krRemoteDriver::Activate(std::make_unique<krRemoteDriver>(), 0, rig.game);
    ASSERT_NE(remote, nullptr);
    drivers.push_back({remote, krRemoteDriver::ClassId});
    auto made = std::make_unique<krAIDriver>(rig.game);
    made->carId = rig.car->GetEntityId();
    krAIDriver* ai = krAIDriver::Activate(std::move(made), 0, rig.game);
    ASSERT_NE(ai, nullptr);
    drivers.push_back({ai, krAIDriver::ClassId});
    const int32_t classes[] = {krDriver::ClassId, krHumanDriver::ClassId, krRemoteDriver::ClassId,
                               krAIDriver::ClassId};
    std::vector<int32_t> ids;
    for (const auto& [driver, own] : drivers)
    {
        for (const int32_t other : classes)
            EXPECT_EQ(driver->IsKindOf(other), other == own || other == krDriver::ClassId)
                << driver->GetClassName().ToUtf8();
        EXPECT_FALSE(driver->IsKindOf(krNewCar::ClassId));
        ids.push_back(driver->GetEntityId());
    }
    krSignalData reset;
    rig.scene->Broadcast<krGameReset>(reset);
    for (const int32_t id : ids)
        EXPECT_EQ(rig.scene->GetEntity(id), nullptr);
}

} // namespace
