// The car and its occupants as scripts see them, and the car's events.
#include "engine/core/scene/krScene.h"
#include "engine/net/krSteamIdValue.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

namespace
{
// Checks the Lua view of the car: handles passed to HUD_ event functions or made by Car() and
// Character(), and getters that read car state written through krCarInternals. Empty or deleted
// handles answer with zero, an empty string or no value. Argument type errors are reported to the
// console, and events leave the Lua stack as they found it and print error messages verbatim.
// SessionRig supplies the scene, the Lua host and the console. The constructor fires HUD_Keep so
// that each test starts with the global car bound to this car.
class CarScript : public ::testing::Test
{
protected:
    // car is declared after rig, so the rig exists when the car is added to its scene.
    CarScript() : car(rig.AddSceneCar({0.0f, 1.0f, 0.0f, 0.0f}))
    {
        // The handle of the car's events is kept as "car".
        rig.Script("function HUD_Keep(c) car = c end");
        car.CallScriptEvent("HUD_Keep");
    }

    // A seated figure in the scene.
    krTestOccupant& Seat(int32_t seat, const char16_t* name)
    {
        // The figure is moved into the scene, and the seat keeps only the returned pointer.
        auto* figure = krAddToScene(*rig.scene, std::make_unique<krTestOccupant>(&car, krString(name)));
        krCarInternals::Crew(car).seats[seat] = figure;
        return *figure;
    }

    SessionRig rig;
    krNewCar& car;
};
} // namespace

TEST_F(CarScript, ALiveCar)
{
    krCarInternals::Crew(car).playerName = krString(u"Ann");
    krCarInternals::Crew(car).occupantSteamIds[0] = 0x0110000100000001ull;
    krCarInternals::Aids(car).steerValue = -0.25f;
    krCarInternals::Condition(car).health = 640.0f;
    krCarInternals::Sounds(car).engineRpmValues[0] = 2500.0f;
    // 100 km/h is about 370.37 units.
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -100.0f / 0.27f, 0.0f});
    EXPECT_EQ(rig.Script("return car:GetName()"), "Ann");
    EXPECT_EQ(rig.Script("return car:GetType()"), "Test");
    // The speed is the length of the velocity, so a velocity of -370.37 along z reads as a
    // positive 370.37.
    EXPECT_EQ(rig.Script("return string.format('%.2f', car:GetSpeed())"), "370.37");
    EXPECT_EQ(rig.Script("return car:GetSteer()"), "-0.25");
    EXPECT_EQ(rig.Script("return car:GetRPM()"), "2500");
    EXPECT_EQ(rig.Script("return car:GetHP()"), "640");
    lua_State* state = rig.host.GetState();
    rig.host.RunUtf8(1, "return car:GetRemoteID()");
    // The remote id arrives as a Lua value that ToSteamId reads back as the full 64-bit id.
    EXPECT_EQ(ToSteamId(state, -1), std::optional<uint64_t>(0x0110000100000001ull));
    lua_pop(state, 1);

    // A second event's handle is the same car.
    rig.Script("first = car");
    car.CallScriptEvent("HUD_Keep");
    // Handles compare by the car they refer to, not by the object that carries them.
    EXPECT_EQ(rig.Script("return tostring(first == car)"), "true");
    EXPECT_EQ(rig.Script("return tostring(Car() == Car())"), "true");
    // Two empty handles are equal, but an empty handle never equals a live car.
    EXPECT_EQ(rig.Script("return tostring(Car() == car)"), "false");

    rig.Script("car:Respawn()");
    // Respawn from a script starts a countdown of 5.
    EXPECT_EQ(car.Condition().RespawnCountdown(), 5.0f);
}

TEST_F(CarScript, OccupantsAndTheirHandles)
{
    krTestOccupant& driver = Seat(0, u"Player1");
    driver.steamId = 77;
    // Seat 1 is left empty between the driver and Player3.
    Seat(2, u"Player3");
    // Counted up to the first empty seat.
    EXPECT_EQ(rig.Script("return car:GetCharacterCount()"), "1");
    EXPECT_EQ(rig.Script("return car:GetCharacter(0):GetName()"), "Player1");
    // An argument that is not a number selects seat 0.
    EXPECT_EQ(rig.Script("return car:GetCharacter('x'):GetName()"), "Player1");
    EXPECT_EQ(rig.Script("return car:GetCharacter(2):GetName()"), "Player3");
    rig.host.RunUtf8(1, "return car:GetCharacter(0):GetRemoteID()");
    EXPECT_EQ(ToSteamId(rig.host.GetState(), -1), std::optional<uint64_t>(77));
    lua_pop(rig.host.GetState(), 1);
    EXPECT_EQ(rig.Script("return tostring(car:GetCharacter(0) == car:GetCharacter(0))"), "true");
    EXPECT_EQ(rig.Script("return tostring(car:GetCharacter(0) == car:GetCharacter(2))"), "false");
    // Outside the four seats, or an empty one: an empty handle.
    for (const char* index : {"-1", "1", "4", "1e10"})
    {
        EXPECT_EQ(rig.Script(std::string("return car:GetCharacter(") + index + "):GetName()"), "") << index;
        EXPECT_EQ(
            rig.Script(std::string("return select('#', car:GetCharacter(") + index + "):GetRemoteID())"), "0")
            << index;
    }

    // The driver is released and the controls brake.
    krCarInternals::Crew(car).driverId =
        rig.scene->AddEntity(std::make_unique<krTestOccupant>(&car, krString(u"Driver")));
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    krCarInternals::Inputs(car).controls.Brake = 0.0f;
    // KillDriver removes the driver entity from the scene and sets the controls to throttle 0 and
    // brake 1.
    rig.Script("car:KillDriver()");
    EXPECT_EQ(rig.scene->GetEntity(car.Crew().DriverId()), nullptr);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f);
    EXPECT_EQ(car.Inputs().Controls().Brake, 1.0f);
}

TEST_F(CarScript, EmptyAndDeletedHandles)
{
    // Made before the car is deleted, as the empty handle to compare against.
    rig.Script("empty = Car()");
    Seat(0, u"Player1");
    rig.Script("figure = car:GetCharacter(0)");
    EXPECT_EQ(rig.Script("return figure:GetName()"), "Player1");
    // The car goes, and its occupant with it; their handles act as empty ones.
    const int32_t id = car.GetEntityId();
    // After the deletion, the kept car handle must behave like the empty one.
    rig.scene->DeleteEntity(&car, true);
    ASSERT_EQ(rig.scene->GetEntity(id), nullptr);
    for (const char* handle : {"empty", "car"})
    {
        const std::string h = handle;
        EXPECT_EQ(rig.Script("return " + h + ":GetName()"), "") << h;
        EXPECT_EQ(rig.Script("return " + h + ":GetType()"), "") << h;
        for (const char* method : {"GetCharacterCount", "GetSpeed", "GetSteer", "GetRPM", "GetHP"})
            EXPECT_EQ(rig.Script("return " + h + ":" + method + "()"), "0") << h << method;
        EXPECT_EQ(rig.Script("return select('#', " + h + ":GetRemoteID())"), "0") << h;
        EXPECT_EQ(rig.Script("return " + h + ":GetCharacter(0):GetName()"), "") << h;
        // KillDriver and Respawn are also called on both handles; the following checks still run
        // after them.
        rig.Script(h + ":KillDriver() " + h + ":Respawn()");
    }
    EXPECT_EQ(rig.Script("return tostring(car == empty)"), "true");
    EXPECT_EQ(rig.Script("return figure:GetName()"), "");
    EXPECT_EQ(rig.Script("return select('#', figure:GetRemoteID())"), "0");
    // The former occupant's handle now equals an empty Character().
    EXPECT_EQ(rig.Script("return tostring(figure == Character())"), "true");
}

TEST_F(CarScript, ArgumentErrors)
{
    // Calling with a dot passes the wrong first argument, here 5, a Character handle and nil. Each
    // call prints "ruvex.Car expected", which gives 3 in total because car:Respawn() in the same
    // chunk is well formed.
    rig.Script("Car().GetSpeed(5)");
    rig.Script("Car().GetName(Character())");
    rig.Script("car:Respawn(); Car().KillDriver(nil)");
    EXPECT_EQ(rig.console.Count(u"ruvex.Car expected"), 3);
    rig.Script("Character().GetName(Car())");
    EXPECT_EQ(rig.console.Count(u"ruvex.Character expected"), 1);
    // Arguments beyond the handle are not checked.
    rig.Script("ok = Car():GetSpeed(1, 2)");
    EXPECT_EQ(rig.Script("return ok"), "0");
}

TEST_F(CarScript, EventsKeepTheStackAndPrintErrorsAsText)
{
    lua_State* state = rig.host.GetState();
    rig.Script("function HUD_Numbers(c, a, b, d) numbers = string.format('%g %g %g', a, b, d) end\n"
               "function HUD_Fails(c) error('%d%s', 0) end");
    // Stack depth before the events, compared after both a failing call and a missing one.
    const int top = lua_gettop(state);
    // The three numbers are passed after the car handle, in order.
    car.CallScriptEventThreeNumbers("HUD_Numbers", 1.5, -2.0, 1e6);
    EXPECT_EQ(rig.Script("return numbers"), "1.5 -2 1e+06");
    const size_t before = rig.console.Lines().size();
    // error('%d%s', 0) must appear as the literal text %d%s.
    car.CallScriptEvent("HUD_Fails");
    // Calling a function that is not defined is reported on its own console line.
    car.CallScriptEventNumber("HUD_Missing", 1.0);
    EXPECT_EQ(lua_gettop(state), top);
    const std::vector<std::u16string>& lines = rig.console.Lines();
    // Exactly one line is added per failed event.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], u"%d%s");
    EXPECT_NE(lines[before + 1].find(u"attempt to call a nil value"), std::u16string::npos);
}
