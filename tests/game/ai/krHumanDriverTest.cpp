/*
 * Checks a bound human driver from the outside: camera keys and the HUD calls they cause, an open
 * script menu blocking input, slot binding, the shared car of the stuntman game, the
 * force-feedback spring's values and timing, trail and race-path drawing, and the copying of
 * effect files. Each test builds its own HumanRig. The rig installs its script host and car keys
 * on construction and releases the keys and restores the previous host on destruction, so no test
 * leaks into the next. Input, Update and render messages go straight to the driver, one step per
 * call.
 */
#include "game/ai/krHumanDriver.h"

#include "engine/core/config/krVariables.h"
#include "game/car/aids/krCarBonusSystem.h"
#include "tests/game/ai/krHumanDriverRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{

using Lines = std::vector<std::string>;

// Across these tests a held key sets the mode to its number less one: F5 gives 4, F10 gives 9, and
// F3 gives 2 in the menu test. The HUD hears about the mode on every step a key is held, not only
// when the mode changes.
TEST(krHumanDriver, HeldFunctionKeysSetTheModeEveryStepAndTellTheHUD)
{
    HumanRig rig;
    krHumanDriver* driver = rig.AddHuman();
    // Empties the heard list so only the lines caused by the held keys are compared.
    rig.Heard();
    rig.input.Hold(u"KRK_F5");
    for (int i = 0; i < 3; ++i)
        rig.Input(*driver);
    EXPECT_EQ(rig.cameras[0]->mode, 4);
    EXPECT_EQ(rig.Heard(), (Lines{"camera 4", "camera 4", "camera 4"}));
    // F5 stays held, so this step handles both keys. The HUD hears 4 and then 9, and the camera
    // keeps the later, higher mode.
    rig.input.Hold(u"KRK_F10");
    rig.Input(*driver);
    EXPECT_EQ(rig.cameras[0]->mode, 9) << "the highest held key wins";
    EXPECT_EQ(rig.Heard(), (Lines{"camera 4", "camera 9"}));
}

// With the default three modes, presses step the mode 0, 1, 2 and back to 0, and the HUD hears
// each press.
TEST(krHumanDriver, TheChangeKeyCyclesThroughTheModesAndLookBackFollowsItsKey)
{
    HumanRig rig;
    krHumanDriver* driver = rig.AddHuman();
    rig.Heard();
    for (int i = 0; i < 3; ++i)
        rig.PressChangeCamera(*driver);
    EXPECT_EQ(rig.Heard(), (Lines{"camera 1", "camera 2", "camera 0"}));
    rig.input.Hold(u"KRK_F10");
    // F10 is held for one step only. That puts the camera in mode 9 without the held key setting
    // it again on the next press.
    rig.Input(*driver);
    rig.input.Release(u"KRK_F10");
    rig.PressChangeCamera(*driver);
    EXPECT_EQ(rig.cameras[0]->mode, 1) << "(9 + 1) mod 3";
    // The rig has one slot and the driver is player 0, so player 1's key must leave this camera
    // alone.
    rig.PressChangeCamera(*driver, 1);
    EXPECT_EQ(rig.cameras[0]->mode, 1) << "another player's key";

    // Look-back reads the key's value, not its pressed flag, and is set or cleared on every input
    // step.
    CarKey(u"LookBackKey", 0).value = 1.0f;
    rig.Input(*driver);
    EXPECT_TRUE(rig.cameras[0]->lookBack);
    CarKey(u"LookBackKey", 0).value = 0.0f;
    rig.Input(*driver);
    EXPECT_FALSE(rig.cameras[0]->lookBack);
}

TEST(krHumanDriver, AnOpenScriptMenuStopsKeysAndInputAndADisabledDriverHoldsItsCar)
{
    HumanRig rig;
    // The car id names an InputStub, so each krHumanInput the driver sends lands in stub->steps.
    // Seat 2 shows that the seat is passed through.
    auto* stub = krAddToScene(*rig.scene, std::make_unique<InputStub>());
    krHumanDriver* driver = rig.AddHuman(0, 2, stub->GetEntityId());
    rig.input.Hold(u"KRK_F3");
    rig.host.RunUtf8(0, "ActiveMenu = {}");
    rig.Input(*driver);
    // A second step while the menu is open. Neither step may reach the car or move the camera from
    // mode 0.
    rig.PressChangeCamera(*driver);
    EXPECT_TRUE(stub->steps.empty());
    EXPECT_EQ(rig.cameras[0]->mode, 0);
    rig.host.RunUtf8(0, "ActiveMenu = nil");
    rig.Input(*driver);
    ASSERT_EQ(stub->steps.size(), 1u);
    EXPECT_EQ(stub->steps[0].enabled, 1);
    EXPECT_EQ(stub->steps[0].seat, 2);
    // F3 is still held, so the first step after the menu closes sets mode 2.
    EXPECT_EQ(rig.cameras[0]->mode, 2);
    // The scripts ask "ActiveMenu ~= nil": a menu set to false is still open.
    rig.host.RunUtf8(0, "ActiveMenu = false");
    rig.Input(*driver);
    ASSERT_EQ(stub->steps.size(), 1u);
    rig.host.RunUtf8(0, "ActiveMenu = nil");
    // Disabling does not silence the driver: the next step still reaches the car, only with
    // enabled set to 0.
    driver->Disable();
    rig.Input(*driver);
    ASSERT_EQ(stub->steps.size(), 2u);
    EXPECT_EQ(stub->steps[1].enabled, 0) << "still sent, with the flag clear";
}

TEST(krHumanDriver, BindingTiesSlotCameraAndCarAndReadsTheDefaultCameraOfTheSlotCount)
{
    // With two slots the binding reads "DefaultCam2", so player 1's camera starts in mode 2 rather
    // than the 1 of "DefaultCam1". Entry 5 of player 1's settings row must turn up in the car's
    // player slot record.
    HumanRig rig(2);
    krVariables.Set(krString(u"DefaultCam1"), krString(u"1"));
    krVariables.Set(krString(u"DefaultCam2"), krString(u"2"));
    rig.game.settings[1][1] = 1;
    rig.game.settings[1][5] = 77;
    krHumanDriver* driver = rig.AddHuman(1, 0);
    EXPECT_EQ(driver->camera, rig.cameras[1].get());
    const AIPlayerSlot& slot = rig.game.slots[1];
    EXPECT_EQ(slot.car, rig.car->GetEntityId());
    EXPECT_EQ(slot.driver, driver->GetEntityId());
    EXPECT_EQ(slot.seat, 0);
    EXPECT_EQ(rig.cameras[1]->targetId, rig.car->GetEntityId());
    EXPECT_EQ(rig.cameras[1]->mode, 2);
    EXPECT_TRUE(rig.cameras[1]->spectatorReposition && rig.cameras[1]->spectatorRay);
    EXPECT_EQ(rig.car->Crew().DriverId(), driver->GetEntityId());
    EXPECT_EQ(rig.car->Crew().PlayerIndex(), 1);
    EXPECT_EQ(rig.car->Crew().PlayerSlotRecord()[5], 77);
    // Outside the stuntman game no second player is put in the car.
    EXPECT_EQ(rig.car->Crew().PlayerIndices()[0], -1);
    krCarBonusSystem* bonus = driver->GetBonusSystem();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->carId, rig.car->GetEntityId());
    // Binding sets the scripted camera exactly once, and sets it to none.
    EXPECT_EQ(rig.game.scriptedCameraSets, 1);
    EXPECT_EQ(rig.game.scriptedCamera, nullptr);

    // A jump in progress must be wiped by the respawn message.
    bonus->jump.jumping = true;
    bonus->jump.airTime = 3.0f;
    krRespawnMessageData respawn{};
    krSendMessage<krRespawnMessage>(*driver, respawn);
    EXPECT_FALSE(bonus->jump.jumping);
    EXPECT_EQ(bonus->jump.airTime, 0.0f);

    // The id is kept before Destroy because the bonus system is looked up again by id afterwards.
    const int32_t bonusId = bonus->GetEntityId();
    driver->Destroy();
    EXPECT_EQ(rig.scene->GetEntity(bonusId), nullptr) << "leaving the scene releases it";
}

TEST(krHumanDriver, InTheStuntmanGameTwoSlotsShareTheCar)
{
    // With ForcedGameType 2 and two slots, player 1 joins player 0's car, so the car's first
    // player entry is 1. With one slot there is no one to join and the entry stays -1. Binding
    // also writes the forced type into the game options.
    for (const auto& [slots, seatOne] : {std::pair{2, 1}, std::pair{1, -1}})
    {
        HumanRig rig(slots);
        krVariables.Set(krString(u"ForcedGameType"), krString(u"2"));
        rig.AddHuman(0);
        EXPECT_EQ(rig.car->Crew().PlayerIndices()[0], seatOne) << slots << " slots";
        EXPECT_EQ(rig.game.options.gameType, 2);
    }
}

// One force-feedback case. The jolt is the car's impact offset along x, the throttle and the speed
// along x are set straight on the car, and gain is the value expected in the second call.
struct SpringCase
{
    const char* name;
    float jolt, throttle, speed;
    bool airborne;
    float gain;
};

// A wheel with force level 0.5 makes one update send exactly one offset and then one gain. The
// offset is the jolt scaled by the level and negated, so 0.05 gives -0.025. The ground gains agree
// with 0.8 + 0.2 × throttle × speed / 150, for example 0.8 + 0.2 × 0.5 × 0.5 = 0.85. Airborne the
// gain is 0.8 unless the jolt is hard.
TEST(krHumanDriver, TheSpringFollowsJoltThrottleAndSpeed)
{
    for (const SpringCase& c : {SpringCase{"half throttle at half speed", 0.05f, 0.5f, 75.0f, false, 0.85f},
                                SpringCase{"full throttle at full speed", 0.05f, 1.0f, 150.0f, false, 1.0f},
                                SpringCase{"no throttle beyond full speed", 0.05f, 0.0f, 300.0f, false, 0.8f},
                                SpringCase{"airborne", 0.05f, 1.0f, 300.0f, true, 0.8f},
                                SpringCase{"airborne, a hard jolt", -0.2f, 1.0f, 300.0f, true, 2.0f}})
    {
        HumanRig rig;
        krVariables.Set(krString(u"InputDevice0"), krString(u"Wheel"));
        krVariables.Set(krString(u"Wheel_FFLevel"), krString(u"0.5"));
        krHumanDriver* driver = rig.AddHuman();
        // krCarInternals writes the car's private state directly, so no physics step is needed.
        krCarInternals::Fields(*rig.car).impactOffset.x = c.jolt;
        krCarInternals::Aids(*rig.car).throttleValue = c.throttle;
        krCarInternals::Fields(*rig.car).inAir = c.airborne ? 1 : 0;
        krCarInternals::Body(*rig.car).SetLinearVelocity({c.speed, 0, 0});
        rig.Update(*driver, 1.0f / 60.0f);
        ASSERT_EQ(rig.input.log.calls.size(), 2u) << c.name;
        EXPECT_EQ(rig.input.log.calls[0].first, "offset");
        EXPECT_FLOAT_EQ(rig.input.log.calls[0].second, -(c.jolt * 0.5f)) << c.name;
        EXPECT_EQ(rig.input.log.calls[1].first, "gain");
        EXPECT_FLOAT_EQ(rig.input.log.calls[1].second, c.gain) << c.name;
    }
}

// Binding enables the spring once. With updates of 1/32 s the spring is refreshed at steps 1, 5,
// 9, 13 and 17. Four steps apart make 0.125 s, past a tenth of a second, while three make only
// 0.09375 s. The kill meter goes to the HUD on each of the 20 steps.
TEST(krHumanDriver, TheSpringIsRefreshedATenthOfASecondApartAndTheMeterEveryStep)
{
    HumanRig rig;
    krHumanDriver* driver = rig.AddHuman();
    EXPECT_EQ(rig.input.log.enables, 1);
    rig.Heard();
    krCarInternals::Aids(*rig.car).bonusMeter = 0.25f;
    for (int i = 0; i < 20; ++i)
        rig.Update(*driver, 0.03125f);
    EXPECT_EQ(rig.input.log.calls.size(), 2u * 5u) << "at steps 1, 5, 9, 13 and 17";
    EXPECT_EQ(rig.Heard().size(), 20u);

    // Without a joystick there is no spring at all.
    HumanRig still;
    // The second rig's input reports no joystick, so CreateForceEffect returns null.
    still.input.joysticks = 0;
    krHumanDriver* other = still.AddHuman();
    EXPECT_EQ(other->springEffect, nullptr);
    still.Update(*other, 0.5f);
    EXPECT_TRUE(still.input.log.calls.empty());
}

// The car moves one unit per render, from x = 0 to 22, and gains a trail point at 0, 11 and 22.
// Each trail render adds one draw list, 23 in all, and the last has code 3 and all three points.
// Pass 29 draws nothing.
TEST(krHumanDriver, TheTrailGainsAPointEveryEleventhRenderOfACarMovingAUnitEach)
{
    HumanRig rig;
    NetVideo video;
    krHumanDriver* driver = rig.AddHuman();
    // Set after binding, yet the trail still draws, so the switch counts at render time.
    krVariables.Set(krString(u"CarPath"), krString(u"1"));
    krRenderContext render;
    render.pass = krHumanDriver::kTrailPass;
    for (int i = 0; i < 23; ++i)
    {
        rig.Place({float(i), 0, 0});
        krSendMessage<krRender>(*driver, render);
    }
    EXPECT_EQ(driver->carPathTrail.size(), 3u) << "at 0, 11 and 22";
    ASSERT_EQ(video.video->lists.size(), 23u);
    EXPECT_EQ(video.video->lists.back().code, 3);
    EXPECT_EQ(video.video->lists.back().points.size(), 3u);
    render.pass = 29;
    krSendMessage<krRender>(*driver, render);
    EXPECT_EQ(video.video->lists.size(), 23u);
}

TEST(krHumanDriver, TheRacingPathIsDrawnByItsFlagsAndDistancesSkippingBadSuccessors)
{
    HumanRig rig;
    NetVideo video;
    krHumanDriver* driver = rig.AddHuman();
    krVariables.Set(krString(u"ShowNewPath"), krString(u"1"));
    // Node 0 leads to 1 and 2 and also to 7 and -1, which lie outside the three nodes. Node 1 is a
    // gate and node 2 the end.
    auto path = std::make_shared<krCarPath>(3);
    (*path)[0] = {{0, 0, 0, 0}, 200.0f, {1, 2, 7, -1}, krCarPathNode::kChoosable | krCarPathNode::kNetFlag};
    (*path)[1] = {{0, 0, -10, 0}, 100.0f, {2}, krCarPathNode::kNetFlag | krCarPathNode::kGateNode};
    (*path)[2] = {{0, 0, -20, 0},
                  0.0f,
                  {},
                  krCarPathNode::kChoosable | krCarPathNode::kNetFlag | krCarPathNode::kEndNode};
    // The drawn path is reached through the car's last checkpoint.
    krCarInternals::Race(*rig.car).lastCheckpoint.nodes = path;
    krRenderContext render;
    render.pass = krHumanDriver::kRacePathPass;
    krSendMessage<krRender>(*driver, render);
    const auto& lines = video.video->lines;
    // 0 -> 1 orange (net flag without choosable), 0 -> 2 fading at 200/200:
    // red; 7 and -1 draw nothing; 1 -> 2 halfway; the gate and end markers.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].colour.g, 0.5f);
    EXPECT_EQ(lines[1].colour.r, 1.0f);
    EXPECT_EQ(lines[1].colour.g, 0.0f);
    EXPECT_EQ(lines[2].colour.r, 0.5f);
    EXPECT_EQ(lines[3].colour.b, 0.0f) << "yellow gate marker";
    // The gate marker rises to y = 100 from node 1, which lies at y = 0.
    EXPECT_EQ(lines[3].to.y, 100.0f);
    EXPECT_EQ(lines[4].colour.r + lines[4].colour.b, 2.0f) << "magenta end marker";

    // Node 0's distance 0 counts as 1: no colour is NaN.
    (*path)[0].cost = 0.0f;
    // Cleared so only this render's colours are checked.
    video.video->lines.clear();
    krSendMessage<krRender>(*driver, render);
    for (const auto& line : video.video->lines)
        EXPECT_FALSE(std::isnan(line.colour.r + line.colour.g)) << "a finite colour";
}

// Binding copies every .FFE file under Misc to the same place below the write path, the empty one
// included, with its bytes unchanged, and copies nothing else. The one spring effect is then asked
// for by a path below the write path.
TEST(krHumanDriver, EffectFilesAreCopiedBelowTheWritePathByteForByte)
{
    MountedTestFolder folder;
    // The explicit length of 4 keeps the zero byte inside the file's contents.
    folder.Write("Misc/Spring.FFE", std::string("\x01\x02\x00\x03", 4));
    folder.Write("Misc/Empty.FFE", "");
    folder.Write("Misc/Other.txt", "not an effect");
    HumanRig rig;
    krVariables.Set(krString(u"WritePath"), krString(u"Out"));
    rig.AddHuman();
    const auto read = [&](const char* name)
    {
        std::ifstream in(folder.Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read("Out/Misc/Spring.FFE"), std::string("\x01\x02\x00\x03", 4));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Out/Misc/Empty.FFE")));
    EXPECT_EQ(read("Out/Misc/Empty.FFE"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Out/Misc/Other.txt")));
    ASSERT_EQ(rig.input.log.files.size(), 1u);
    // The request names SteerSpring.FFE with a backslash even though no such file was written. The
    // recording input accepts any name.
    EXPECT_NE(rig.input.log.files[0].find("Misc\\SteerSpring.FFE"), std::string::npos);
    EXPECT_EQ(rig.input.log.files[0].rfind("Out", 0), 0u) << "below the write path";
}

} // namespace
