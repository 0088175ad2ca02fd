/*
 * Tests krSkarvolSteerFunc with an animated character in the seat. The fixture puts character 0
 * from the AnimatedDriver rig into seat 0 of the car in HUD slot 0, and clears that seat on
 * teardown. Value sends krMenuValue with no properties and a -7 preset. Colour sends krMenuColor
 * with the given properties and returns the four channels.
 */
#include "game/hud/krPlayerValueFuncs.h"

#include "engine/menu/krMenuFunc.h"
#include "game/hud/krGameHUD.h"
#include "game/hud/krRacingHudFunctions.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/game/hud/krHudTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The steering time of the car's character in seat "PlayerIndex", the car
// being local player 0's.
class SkarvolSteer : public AnimatedDriver
{
protected:
    SkarvolSteer()
    {
        RegisterRacingHudFunctions();
        hudGame.cars = {car};
        character = &Driver(0);
        krCarInternals::Crew(*car).seats[0] = character;
    }
    // The seat is cleared here, before the AnimatedDriver base and its characters are destroyed,
    // so the car never points at a destroyed character.
    ~SkarvolSteer() override { krCarInternals::Crew(*car).seats[0] = nullptr; }

    float Value(float preset = -7.0f)
    {
        krMenuValueData record;
        record.value = preset;
        krSendMessage<krMenuValue>(*FindMenuFuncByName(krString(u"krSkarvolSteerFunc")), record);
        return record.value;
    }
    std::vector<float> Colour(krPropertyTable properties)
    {
        krMenuColorData record;
        record.properties = std::move(properties);
        krSendMessage<krMenuColor>(*FindMenuFuncByName(krString(u"krSkarvolSteerFunc")), record);
        return {record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
    }

    HudTestGame hudGame;
    krGameHUD hud{hudGame};
    krAnimatedDriver* character = nullptr;
};

TEST_F(SkarvolSteer, ALaunchedCharacterShowsTheShareOfItsSteeringTimeLeft)
{
    character->launched = true;
    character->definition.steerForceTimer = 3.0f;
    character->steerForceTime = 1.5f;
    // 1.5 of the full 3.0 seconds left gives a share of 0.5.
    EXPECT_EQ(Value(), 0.5f);
    EXPECT_EQ(Colour(HudAttributes({{u"Smooth", u"1"}})), (std::vector<float>{0, 1, 1, 0.75f}));
    EXPECT_EQ(Colour(HudAttributes({{u"EnabledColor", u"0,1,0"}})), (std::vector<float>{0, 1, 0, 1}));
    // No time left: the colour stays; no full time: nothing to share.
    character->steerForceTime = 0.0f;
    EXPECT_EQ(Colour(HudAttributes({{u"EnabledColor", u"0,1,0"}})), (std::vector<float>{1, 1, 1, 1}));
    character->definition.steerForceTimer = 0.0f;
    // A full time of zero yields 0 rather than a division by zero.
    EXPECT_EQ(Value(), 0.0f);
    // Not launched: value and colour as they came.
    character->launched = false;
    character->steerForceTime = 1.5f;
    EXPECT_EQ(Value(), -7.0f);
    EXPECT_EQ(Colour(HudAttributes({{u"EnabledColor", u"0,1,0"}})), (std::vector<float>{1, 1, 1, 1}));
}

} // namespace
