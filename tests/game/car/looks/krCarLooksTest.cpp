// How the car looks: the visibility test per viewer (ghost blinking, the own
// cockpit view, free damage objects), the damage stage with its variable, effect
// and damage model, the lights, sparks and the game settings' player
// variables.
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krEntityCamera.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarEffectVarLog.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSlotGame.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
// Each test builds a car through a DrivingRig, sets its hidden state through the krCarInternals
// accessors, and then either runs one car step (UpdateDamageStage, UpdateLights, UpdateSparks) or
// sends a krVisTest message. It reads the outcome from the car's public views, or from a
// CarEffectVarLog that records, in order, every effect variable the car sets. The engine's frame
// counter and the krVariables switches are global, so a value such as "ShaderIndex" stays in force
// for the calls that follow. The visibility tests share a fixture whose two cameras either take in
// or shut out the whole scene.
const krVertex kLooksAt{0.0f, 5.0f, 0.0f, 0.0f};

// A frustum that holds everything, or nothing.
void SeeEverything(krCamera& camera, bool everything)
{
    // All six planes get the same normal and an offset of a billion units, far beyond any position
    // used here, so a point is either inside every plane or outside every one.
    for (int i = 0; i < 6; ++i)
    {
        camera.planes[i].normal = camera.planes[i].absNormal = krVertex::UnitY;
        camera.planes[i].distance = everything ? -1e9f : 1e9f;
    }
}

// The car fills visible and partFlags in the message it receives; a fresh value-initialised
// krVisTest per call keeps earlier results out.
krVisTest VisTestOf(krNewCar& car, krCamera* camera)
{
    krVisTest test{};
    test.camera = camera;
    krSendMessage<krVisTest>(car, test);
    return test;
}

// Turns char16_t literals into the vector of strings that CarEffectVarLog::ValuesOf results are
// compared with.
std::vector<std::u16string> VarTexts(std::initializer_list<const char16_t*> texts)
{
    return std::vector<std::u16string>(texts.begin(), texts.end());
}
} // namespace

TEST(CarDamageStage, TheStageFollowsTheHealthAndSwitchesItsVariablesInOrder)
{
    DrivingRig rig;
    carfile::Car files = TestCar();
    files.files["PC.XML"].Add("DamageModel", {{"Count", "3"}});
    rig.PutCar(files);
    krNewCar& car = rig.AddSceneCar(kLooksAt);
    CarEffectVarLog& log = LogEffectVars(car);
    // Counted before any stage change, so the later check sees only the one attachment that stage
    // 1, the range with the "FX\\Smoke.xml" effect, adds.
    const size_t attached = car.Model()->GetAttachments().size();
    // Each range gives a health threshold, a damage model index, a variable and an effect file.
    // Thresholds fall from 1000 to 300, and a health belongs to the last range whose threshold is
    // still at or above it.
    krCarInternals::Fields(car).settings->DamageRanges = {
        {1000.0f, 0, {}, {}, {}},
        {600.0f, 1, krString(u"Smoke"), krString(u"FX\\Smoke.xml"), {}},
        {300.0f, 5, krString(u"Fire"), {}, {}}};
    // Reads the level of the first batch found in the chassis sub-meshes, or -1 when no sub-mesh
    // has a batch.
    const auto level = [&car]
    {
        for (krSubMesh& node : krCarInternals::Fields(car).chassisMesh->GetSubMeshes())
            for (const krMeshBatch& batch : node.batches)
                return batch.currentLevel;
        return -1;
    };
    const struct
    {
        float health;
        int32_t stage;
        int32_t level;
    } steps[] = {{450.0f, 1, 1}, {300.0f, 2, 2}, {600.5f, 0, 0}};
    for (const auto& step : steps)
    {
        krCarInternals::Condition(car).health = step.health;
        car.UpdateDamageStage();
        EXPECT_EQ(car.Condition().DamageStage(), step.stage) << step.health;
        // "DamageModel" 5 of 3 shows the last.
        EXPECT_EQ(level(), step.level) << step.health;
    }
    // Each variable is logged "1" when its stage is entered and "0" when it is left, each exactly
    // once here.
    EXPECT_EQ(log.ValuesOf(u"Smoke"), VarTexts({u"1", u"0"}));
    EXPECT_EQ(log.ValuesOf(u"Fire"), VarTexts({u"1", u"0"}));
    // The old stage's variable is cleared before the new one is set.
    const int32_t smoke = int32_t(HashStringW(u"Smoke"));
    const int32_t fire = int32_t(HashStringW(u"Fire"));
    std::vector<int32_t> order;
    // Entries are keyed by the hash cast to int32_t. Each switch becomes its signed hash, positive
    // for "1" and negative otherwise, so one vector shows the order.
    for (const auto& [id, value] : log.vars)
        if (id == smoke || id == fire) order.push_back(value == u"1" ? id : -id);
    EXPECT_EQ(order, (std::vector<int32_t>{smoke, -smoke, fire, -fire}));
    // Stage 1's effect on the model.
    EXPECT_EQ(car.Model()->GetAttachments().size(), attached + 1);

    // A destroyed car shows the last damage model once its stage changes.
    krCarInternals::Condition(car).wreck = 1;
    krCarInternals::Condition(car).health = 500.0f;
    car.UpdateDamageStage();
    EXPECT_EQ(level(), 2);
    // A stage the list has not, from "ShaderIndex", changes nothing; one it
    // has replaces the health's.
    krVariables.Set(krString(u"ShaderIndex"), krString(u"9"));
    // Index 9 is beyond the three ranges, so the stage still comes from health 500 and stays 1.
    car.UpdateDamageStage();
    EXPECT_EQ(car.Condition().DamageStage(), 1);
    krVariables.Set(krString(u"ShaderIndex"), krString(u"2"));
    // Index 2 names a real range and wins over the health's stage 1.
    car.UpdateDamageStage();
    EXPECT_EQ(car.Condition().DamageStage(), 2);
    // Without damage models the level stays 0.
    krVariables.Set(krString(u"ShaderIndex"), krString(u"0"));
    // With the wreck flag cleared, the 0 below comes from the zero model count, not from the
    // destroyed-car rule.
    krCarInternals::Condition(car).wreck = 0;
    krCarInternals::Fields(car).settings->DamageModelCount = 0;
    car.UpdateDamageStage();
    EXPECT_EQ(level(), 0);
}

TEST(CarDamageStage, ACarWithoutStagesKeepsNone)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar(kLooksAt);
    krCarInternals::Fields(car).settings->DamageRanges.clear();
    // With an empty range list the stage is -1, not 0, so -1 marks a car with no stage at all.
    car.UpdateDamageStage();
    EXPECT_EQ(car.Condition().DamageStage(), -1);
}

class CarVisibility : public ::testing::Test
{
protected:
    // Members are built in declaration order, so rig exists before slots and car use it; the two
    // cameras are set in the body once every member is built.
    CarVisibility() : slots(rig), car(rig.AddSceneCar(kLooksAt))
    {
        SeeEverything(all, true);
        SeeEverything(none, false);
    }

    DrivingRig rig;
    // Lets a test put cameras in player slots; a camera's place there decides whether it counts as
    // a player's own view of the car.
    SlotGame slots;
    krNewCar& car;
    krCamera all;
    krCamera none;
};

TEST_F(CarVisibility, AViewerSeesTheBodyInItsFrustum)
{
    krVisTest seen = VisTestOf(car, &all);
    EXPECT_EQ(seen.visible, 1);
    EXPECT_EQ(seen.partFlags, std::vector<uint8_t>{1});
    krVisTest hidden = VisTestOf(car, &none);
    EXPECT_EQ(hidden.visible, 0);
    EXPECT_TRUE(hidden.partFlags.empty());
}

TEST_F(CarVisibility, AGhostBlinksThreeFramesOfSixUnlessAFreePartIsInView)
{
    krCarInternals::Condition(car).ghostTime = 2.0f;
    // Twelve frames cover two full blink cycles from any starting counter: remainders 3, 4 and 5
    // mod 6 hide the car, while 0, 1 and 2 show it.
    for (int32_t n = 0; n < 12; ++n)
    {
        const bool blinked = krEngine::Global().GetFrameCounter() % 6 >= 3;
        EXPECT_EQ(VisTestOf(car, &all).visible, blinked ? 0 : 1) << n;
        krEngine::Global().Frame();
    }
    // A bumper flying off stays in view of the blinking car.
    krCarInternals::Fields(car).aliveTime = 10.0f;
    krCarInternals::Fields(car).damageObjects[0].Break(car, 0);
    ASSERT_TRUE(car.DamageObjects()[0].IsFlying());
    // Step on to a hidden frame, so the visible 1 below can only come from the flying bumper,
    // whose flag is the second.
    while (krEngine::Global().GetFrameCounter() % 6 < 3)
        krEngine::Global().Frame();
    const krVisTest test = VisTestOf(car, &all);
    EXPECT_EQ(test.visible, 1);
    EXPECT_EQ(test.partFlags, (std::vector<uint8_t>{0, 1}));
}

TEST_F(CarVisibility, TheOwnCockpitViewHidesTheBodyAndTheLights)
{
    // Both cameras target the car with entityVisible false; only own is put in player slot 0
    // below, and that alone tells them apart.
    krEntityCamera own(nullptr);
    krEntityCamera other(nullptr);
    for (krEntityCamera* camera : {&own, &other})
    {
        SeeEverything(*camera, true);
        camera->targetId = car.GetEntityId();
        camera->entityVisible = false;
    }
    slots.slots = {{&own, 0}};
    // With headlights on, the zero light variables below come from the own view and not from dark
    // lights, while light level 0 still reads 1.
    krCarInternals::Looks(car).headlightsOn = 1;

    const krVisTest inside = VisTestOf(car, &own);
    EXPECT_EQ(inside.visible, 0);
    EXPECT_EQ(car.Looks().OwnCamera(), 1);
    car.UpdateLights(1.0f);
    for (int32_t slot : {krCarVarHeadLight, krCarVarBrakeLight})
        EXPECT_EQ(car.Looks().EffectVars()[size_t(slot)].value, 0.0f) << slot;
    EXPECT_EQ(car.Looks().LightLevels()[0], 1.0f);

    // A camera that is no player's, one that shows the car, one on another
    // car: all see it with its lights.
    for (auto [camera, visible, target] :
         {std::tuple{&other, false, car.GetEntityId()}, std::tuple{&own, true, car.GetEntityId()},
          std::tuple{&own, false, car.GetEntityId() + 1}})
    {
        camera->entityVisible = visible;
        camera->targetId = target;
        EXPECT_EQ(VisTestOf(car, camera).visible, 1);
        // Each camera also resets OwnCamera to 0. Changes to a camera carry into the next tuple,
        // so the loop ends with own aimed at another entity.
        EXPECT_EQ(car.Looks().OwnCamera(), 0);
    }
    car.UpdateLights(1.0f);
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarHeadLight].value, 1.0f);
}

TEST(CarLights, LightsRiseAndFallAtTheirRatesAndADeadCarsGoOut)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar(kLooksAt);
    krCarInternals::Looks(car).headlightsOn = 0;
    const auto brakeLight = [&car] { return car.Looks().EffectVars()[krCarVarBrakeLight].value; };
    krCarInternals::Inputs(car).controls.Brake = 1.0f;
    // The brake light rises at 10 per second: the first 0.05 s takes it from 0 to 0.5, and the
    // next 0.05 s takes it to 1.
    car.UpdateLights(0.05f);
    EXPECT_FLOAT_EQ(brakeLight(), 0.5f);
    car.UpdateLights(0.05f);
    EXPECT_EQ(brakeLight(), 1.0f);
    // The real brake light needs an input record.
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarRealBrakeLight].value, 0.0f);
    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    // It falls at half that rate: 0.1 s at 5 per second takes 1 to 0.5, and another 0.1 s takes it
    // to 0.
    car.UpdateLights(0.1f);
    EXPECT_FLOAT_EQ(brakeLight(), 0.5f);
    car.UpdateLights(0.1f);
    EXPECT_EQ(brakeLight(), 0.0f);

    krCarInternals::Inputs(car).inputReceived = 1;
    krCarInternals::Inputs(car).controls.Brake = 1.0f;
    krCarInternals::Inputs(car).controls.Gear = -1;
    krCarInternals::Looks(car).collisionEffectLevel = 0.25f;
    // With an input record the real brake light follows the brake, reverse gear -1 lights the rear
    // light, and the collision fader takes collisionEffectLevel as it is.
    car.UpdateLights(1.0f);
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarRealBrakeLight].value, 1.0f);
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarRearLight].value, 1.0f);
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarCollisionFader].value, 0.25f);
    EXPECT_EQ(car.Looks().EffectVars()[krCarVarAlive].value, 1.0f);

    krCarInternals::Condition(car).health = 0.0f;
    // A health of 0 puts every one of these variables, the alive flag included, to 0 in one step,
    // whatever the inputs.
    car.UpdateLights(1.0f);
    for (int32_t slot : {krCarVarHeadLight, krCarVarBrakeLight, krCarVarRealBrakeLight, krCarVarRearLight,
                         krCarVarCollisionFader, krCarVarAlive})
        EXPECT_EQ(car.Looks().EffectVars()[size_t(slot)].value, 0.0f) << slot;
}

TEST(CarLights, PlayersCarsGetThePlayerVariablesEveryStepAndSparksGoOutOnce)
{
    DrivingRig rig;
    rig.game.playerVars = {{int32_t(HashStringW(u"Paint")), krString(u"2")},
                           {int32_t(HashStringW(u"Empty")), krString()}};
    krNewCar& player = rig.AddSceneCar(kLooksAt);
    krNewCar& ai = rig.AddSceneCar({20.0f, 5.0f, 0.0f, 0.0f});
    krCarInternals::Inputs(ai).aiHandling = 1;
    CarEffectVarLog& playerLog = LogEffectVars(player);
    CarEffectVarLog& aiLog = LogEffectVars(ai);
    // Two rounds of both updates: the player's log gets each player variable once per round, and
    // the AI car, marked by aiHandling 1, gets none.
    for (int i = 0; i < 2; ++i)
        for (krNewCar* car : {&player, &ai})
        {
            car->UpdateLights(0.1f);
            car->UpdateSparks(0.1f);
        }
    EXPECT_EQ(playerLog.ValuesOf(u"Paint"), VarTexts({u"2", u"2"}));
    // A player variable with an empty value is still sent, as an empty string.
    EXPECT_EQ(playerLog.ValuesOf(u"Empty"), VarTexts({u"", u""}));
    EXPECT_TRUE(aiLog.ValuesOf(u"Paint").empty());
    for (const char16_t* spark : {u"SparksLeft", u"SparksRight"})
    {
        // The zero is sent on the first round and not repeated on the second.
        EXPECT_EQ(playerLog.ValuesOf(spark), VarTexts({u"0.000000"}));
        EXPECT_EQ(aiLog.ValuesOf(spark), VarTexts({u"0.000000"}));
    }
    // A level that something raised decays by 5 per second.
    krCarInternals::Looks(player).lightLevels[4] = 1.0f;
    // The log gets the level as it stood, 1.000000, and the step then decays it: 1 - 5 * 0.1 =
    // 0.5.
    player.UpdateSparks(0.1f);
    EXPECT_EQ(playerLog.ValuesOf(u"SparksLeft").back(), u"1.000000");
    EXPECT_FLOAT_EQ(player.Looks().LightLevels()[4], 0.5f);
}
