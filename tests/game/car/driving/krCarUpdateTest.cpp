// The car's step as the scripts and the session see it: jump events by the
// wheels' ground contact and the body's attitude, the drift report, and the
// crash test that wrecks a car only in the racing games.
#include "engine/app/lua/krLuaHost.h"
#include "engine/net/krSteamLayer.h"
#include "game/base/krScriptGame.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/car/script/krCarScriptTypes.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>
#include <string>

namespace
{
// Fixture with one car placed 5 above the origin and a Lua host whose script records the HUD
// callbacks: each jump callback appends its name to events, and HUD_OffroadUpdate writes its last
// three arguments into offroad as one string.
class CarUpdate : public ::testing::Test
{
protected:
    // car binds to what rig.AddCar returns, so rig must be initialised first; members initialise
    // in declaration order, and the fields below keep rig ahead of car.
    CarUpdate() : car(rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f}))
    {
        scriptHost = &host;
        RegisterCarScriptType(host);
        BindScriptGame(host.GetState(), rig.running);
        host.RunUtf8(
            0, "events = {} offroad = ''\n"
               "function HUD_StartJump(c) table.insert(events, 'Start') end\n"
               "function HUD_SucceedJump(c) table.insert(events, 'Succeed') end\n"
               "function HUD_FailJump(c) table.insert(events, 'Fail') end\n"
               "function HUD_UpdateJump(c, d, t) table.insert(events, 'Update') end\n"
               "function HUD_OffroadUpdate(c, s, a, g) offroad = string.format('%g %g %g', s, a, g) end");
    }
    // host is destroyed with the fixture, so the global pointer is reset here so that it never
    // outlives the host.
    ~CarUpdate() override { scriptHost = nullptr; }

    // One update with every wheel on the ground or none.
    void Step(bool grounded, float dt = 1.0f / 60.0f)
    {
        // Sets every wheel's contact flag directly, so grounding depends on this argument alone.
        for (krCarWheel& wheel : krCarInternals::Fields(car).wheels)
            wheel.touched = grounded ? 1 : 0;
        // A dt of zero gives a rate of 0 rather than dividing by zero, which
        // AStillCarReportsNoDriftAngle relies on.
        krUpdateData update{{dt, dt > 0.0f ? 1.0f / dt : 0.0f, 1}, 0};
        krSendMessage<krUpdate>(car, update);
    }
    std::string Global(const char* expression)
    {
        // Evaluates "return <expression>"; lua_tostring yields null for a result that is neither
        // string nor number, and that becomes an empty string. The pop keeps the stack balanced
        // across calls.
        host.RunUtf8(1, (std::string("return ") + expression).c_str());
        const char* text = lua_tostring(host.GetState(), -1);
        std::string value = text ? text : "";
        lua_pop(host.GetState(), 1);
        return value;
    }

    DrivingRig rig;
    krNewCar& car;
    krLuaHost host{size_t(8) << 20};
};
} // namespace

TEST_F(CarUpdate, JumpsAreTakenOffAndLanded)
{
    Step(true);
    Step(true);
    EXPECT_EQ(Global("table.concat(events, ' ')"), "");
    // Two airborne steps then a landing, expected as Start, Update, Succeed.
    Step(false);
    Step(false);
    Step(true);
    EXPECT_EQ(Global("table.concat(events, ' ')"), "Start Update Succeed");

    // Upside down no jump starts, and the landing fails.
    host.RunUtf8(0, "events = {}");
    // With w last, (1, 0, 0, 0) is a half turn about x, so the car lies upside down.
    krCarInternals::Body(car).SetQuaternion({1.0f, 0.0f, 0.0f, 0.0f});
    Step(false);
    Step(true);
    EXPECT_EQ(Global("table.concat(events, ' ')"), "Fail");
}

TEST_F(CarUpdate, AStillCarReportsNoDriftAngle)
{
    Step(true, 0.0f);
    // A standing car with a zero step; the expected string is "0 0 90".
    EXPECT_EQ(Global("offroad"), "0 0 90");
}

TEST_F(CarUpdate, CrashesWreckOnlyInRacingGames)
{
    SteamSendRecorder steam;
    rig.game.steamHost = true;
    krCarInternals::Fields(car).settings->DestroyThresholdSq = 1.0f;
    int32_t updates = 0;
    const auto shake = [this, &updates](int32_t steps)
    {
        for (int32_t n = 0; n < steps; ++n, ++updates)
        {
            // Speed alternates between 0 and 100 along x, so each step changes it by 100, far
            // above a squared threshold of 1.
            krCarInternals::Body(car).SetLinearVelocity({updates % 2 ? 100.0f : 0.0f, 0.0f, 0.0f, 0.0f});
            Step(true);
        }
    };
    // Each game type gets history size + 3 shaking steps; updates carries on across rounds, so the
    // alternation does not restart.
    for (const char16_t* gameType : {u"2", u"3", u"1"})
    {
        krVariables.Set(krString(u"ForcedGameType"), krString(gameType));
        shake(int32_t(car.Condition().DestroyHistory().size()) + 3);
    }
    // The first of them only fills the history; the others were not racing.
    EXPECT_EQ(
        std::ranges::count_if(steam.packets, [](const SteamSendRecorder::Packet& packet)
                              { return packet.steamId == 0 && packet.messageId == krDestroyCar::ClassId; }),
        int32_t(car.Condition().DestroyHistory().size()) + 3);
}

TEST_F(CarUpdate, ACrashCountsOnlyOnceTheHistoryIsFull)
{
    SteamSendRecorder steam;
    // Counts packets to Steam id 0 carrying krDestroyCar.
    const auto crashes = [&steam]
    {
        return std::ranges::count_if(
            steam.packets, [](const SteamSendRecorder::Packet& packet)
            { return packet.steamId == 0 && packet.messageId == krDestroyCar::ClassId; });
    };
    rig.game.steamHost = true;
    krCarInternals::Fields(car).settings->DestroyThresholdSq = 1.0f;
    krVariables.Set(krString(u"ForcedGameType"), krString(u"1"));
    const auto step = [this](float speed)
    {
        krCarInternals::Body(car).SetLinearVelocity({speed, 0.0f, 0.0f, 0.0f});
        Step(true);
    };
    // Fills the destroy history with samples at rest; the first step at 100 then sends nothing and
    // the second sends one.
    for (size_t n = 0; n < car.Condition().DestroyHistory().size(); ++n)
        step(0.0f);
    step(100.0f);
    EXPECT_EQ(crashes(), 0) << "no sample is old enough yet";
    step(100.0f);
    EXPECT_EQ(crashes(), 1);
}

// Hears the turret records a vehicle sends.
class CarUpdateTurret : public krMessageReceiver
{
    KR_CLASS(CarUpdateTurret, krMessageReceiver)
public:
    // Each handler appends its record's name and mask to heard, so the test compares the order of
    // calls.
    static void DeclareMessages(krMessageDeclarer<CarUpdateTurret>& messages)
    {
        messages.Handle<krTurretAim, &CarUpdateTurret::OnAim>();
        messages.Handle<krTurretTarget, &CarUpdateTurret::OnTarget>();
        messages.Handle<krTurretFire, &CarUpdateTurret::OnFire>();
    }
    void OnAim(krTurretAimData* aim) { heard.push_back("Aim " + std::to_string(aim->mask)); }
    void OnTarget(krTurretTargetData* target) { heard.push_back("Target " + std::to_string(target->mask)); }
    void OnFire(krTurretFireData* fire) { heard.push_back("Fire " + std::to_string(fire->mask)); }
    std::vector<std::string> heard;
};

TEST_F(CarUpdate, TurretsAreAimedAndFiredByTheFireButtons)
{
    CarUpdateTurret turret;
    // Cleared again before the test ends, so the car keeps no pointer to the local turret.
    krCarInternals::Fields(car).turrets = {&turret};
    Step(true);
    krCarInternals::Inputs(car).controls.Fire[0] = 1;
    Step(true);
    krCarInternals::Inputs(car).controls.Fire[0] = 0;
    krCarInternals::Inputs(car).controls.Fire[2] = 1;
    Step(true);
    krCarInternals::Fields(car).turrets.clear();
    // Expected: an idle step gives Aim 0; Fire[0] gives Aim 0, Target 1, Fire 1; Fire[2] gives Aim
    // 0, Target 0, Fire 8.
    const std::vector<std::string> expected = {"Aim 0", "Aim 0",    "Target 1", "Fire 1",
                                               "Aim 0", "Target 0", "Fire 8"};
    EXPECT_EQ(turret.heard, expected);
}
