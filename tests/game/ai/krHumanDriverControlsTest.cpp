// A human driver's keys into its car's controls, and where the controls go in
// each kind of game.
#include "engine/app/commands/krAppSettings.h"
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krSteamLayer.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/krCarMessageClasses.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The session rig is of the given kind, with one scene car at height 1. Input makes the human
// driver on its first call only, then sets seat and enabled again on every step. Because later
// steps reuse the same driver, state it keeps between steps, such as the last record it sent,
// carries over.
class CarInput : public ::testing::Test
{
protected:
    explicit CarInput(SessionKind kind = SessionKind::Single)
        : rig(kind), car(rig.AddSceneCar({0.0f, 1.0f, 0.0f, 0.0f}, 0))
    {
    }

    // One input step of the car's human driver in the seat.
    void Input(int32_t seat = 0, uint8_t enabled = 1)
    {
        if (!driver)
        {
            driver = krAddToScene(*rig.scene, std::make_unique<krHumanDriver>(rig.session));
            driver->carId = car.GetEntityId();
        }
        driver->seatIndex = seat;
        driver->enabled = enabled;
        krUserInputData step{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krUserInput>(*driver, step);
    }
    static krTestKeyState& Key(const char16_t* action, int32_t player = 0) { return CarKey(action, player); }

    SessionRig rig;
    krNewCar& car;
    krHumanDriver* driver = nullptr;
};
} // namespace

TEST_F(CarInput, DriveKeysBrakeWhileRollingTheOtherWay)
{
    struct Case
    {
        const char16_t* key;
        float forwardSpeed;
        float throttle;
        float brake;
    };
    // A 0.75 press against the direction of travel brakes fully with no throttle at speed 6, but
    // at speed 4 it passes as 0.75 throttle. Reverse mirrors forward. The last case leaves the car
    // reversing at 4, which is why the gear reads -1.
    const Case cases[] = {{u"ForwardKey", -6.0f, 0.0f, 1.0f},
                          {u"ForwardKey", -4.0f, 0.75f, 0.0f},
                          {u"ReverseKey", 6.0f, 0.0f, 1.0f},
                          {u"ReverseKey", 4.0f, 0.75f, 0.0f}};
    for (const Case& c : cases)
    {
        ReleaseCarKeys();
        Key(c.key).value = 0.75f;
        krCarInternals::Fields(car).forwardSpeed = c.forwardSpeed;
        Input();
        EXPECT_FLOAT_EQ(car.Inputs().Controls().Throttle, c.throttle) << c.forwardSpeed;
        EXPECT_FLOAT_EQ(car.Inputs().Controls().Brake, c.brake) << c.forwardSpeed;
    }
    // Reverse gear only while reversing.
    EXPECT_EQ(car.Inputs().Controls().Gear, -1);
}

TEST_F(CarInput, SteeringDeadZoneAndBothKeys)
{
    // Left and right held together cancel to no steering.
    Key(u"LeftKey").value = 1.0f;
    Key(u"RightKey").value = 1.0f;
    Input();
    EXPECT_EQ(car.Inputs().Controls().Steering, 0.0f);

    // An unset device has no dead zone of its own.
    ReleaseCarKeys();
    // Worked example: a 0.6 press with dead zone 0.2 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. With the
    // device set to keyboard the same press stays 0.6, so the dead zone is not applied.
    krVariables.Set(krString(u"SteeringDeadzone"), krString(u"0.2"));
    Key(u"RightKey").value = 0.6f;
    Input();
    EXPECT_FLOAT_EQ(car.Inputs().Controls().Steering, 0.5f);
    krVariables.Set(krString(u"InputDevice0"), krString(u"keyboard"));
    Input();
    EXPECT_FLOAT_EQ(car.Inputs().Controls().Steering, 0.6f);
    // A dead zone of 1 or more never steers.
    krVariables.Set(krString(u"InputDevice0"), krString(u"Wheel"));
    krVariables.Set(krString(u"SteeringDeadzone"), krString(u"1"));
    Key(u"RightKey").value = 1.0f;
    Input();
    EXPECT_EQ(car.Inputs().Controls().Steering, 0.0f);
}

// At 0.99 the meter is not full: no kill move, the meter is kept and killMoveTime stays at 10000.
// At 1.0 the kill move starts, the meter goes to 0 and killMoveTime is set to -1.5.
TEST_F(CarInput, UniqueTakesAFullMeterAndEmptiesIt)
{
    Key(u"CarUniqueKey").value = 1.0f;
    krCarInternals::Aids(car).bonusMeter = 0.99f;
    Input();
    EXPECT_EQ(car.Inputs().Controls().KillMove, 0);
    EXPECT_FLOAT_EQ(car.Aids().BonusMeter(), 0.99f);
    EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, 10000.0f);

    // The own record starts the kill move, as any car's would.
    krCarInternals::Aids(car).bonusMeter = 1.0f;
    Input();
    EXPECT_EQ(car.Inputs().Controls().KillMove, 1);
    EXPECT_EQ(car.Aids().BonusMeter(), 0.0f);
    EXPECT_EQ(krCarInternals::Fields(car).killMoveTime, -1.5f);
}

TEST_F(CarInput, KeysOfTheDriversSeat)
{
    Key(u"BoostKey").value = 1.0f;
    Key(u"HandBrakeKey").value = 0.2f;
    Key(u"HornKey").value = 1.0f;
    Key(u"RamKeyLeft").pressed = true;
    CarFireKey(0, 0).value = 1.0f;
    CarFireKey(2, 0).pressed = true;
    Key(u"ToggleLightsKey").pressed = true;
    // Throttle reads 1 here although no forward key is held. A handbrake press of 0.2 still gives
    // Handbrake 1. Fire entries 0 and 2 count whether held by value or by press. All three
    // AnalogControl flags come on together.
    krVariables.Set(krString(u"AnalogControl"), krString(u"1"));
    Input();
    // c is a reference, so the checks after the later steps read the controls as they stand then.
    const krCarControls& c = car.Inputs().Controls();
    EXPECT_EQ(c.Throttle, 1.0f);
    EXPECT_EQ(c.Boost, 1);
    EXPECT_EQ(c.Gear, car.GetBestGear(car.ForwardSpeed()));
    EXPECT_EQ(c.Handbrake, 1);
    EXPECT_EQ(c.Horn, 1);
    EXPECT_EQ(c.RamLeft, 1);
    EXPECT_EQ(c.RamRight, 0);
    EXPECT_EQ(c.Fire[0], 1);
    EXPECT_EQ(c.Fire[1], 0);
    EXPECT_EQ(c.Fire[2], 1);
    EXPECT_EQ(c.AnalogControl[0] + c.AnalogControl[1] + c.AnalogControl[2], 3);
    EXPECT_EQ(car.Looks().HeadlightsOn(), 0);
    EXPECT_EQ(car.Inputs().InputReceived(), 1);

    // A passenger's input clears the controls and reads nothing.
    Input(1);
    EXPECT_EQ(c.Throttle, 0.0f);
    EXPECT_EQ(c.Boost, 0);
    // Another player's keys are not this car's.
    ReleaseCarKeys();
    Key(u"ForwardKey", 1).value = 1.0f;
    Input();
    EXPECT_EQ(c.Throttle, 0.0f);
}

// User respawn is allowed, and contact and ghost times are below zero. Game type 2 still refuses
// the request, while type 1 takes it.
TEST_F(CarInput, UserRespawnByTheRules)
{
    Key(u"RespawnKey").pressed = true;
    krCarInternals::Condition(car).allowRespawnUser = 1;
    krCarInternals::Fields(car).carContactTime = -1.0f;
    krCarInternals::Condition(car).ghostTime = -1.0f;
    rig.SetGameType(2);
    Input();
    EXPECT_EQ(car.Condition().RespawnRequest(), 0);
    rig.SetGameType(1);
    Input();
    // Taken out of the controls as they arrive.
    EXPECT_EQ(car.Condition().RespawnRequest(), 1);
    EXPECT_EQ(car.Inputs().Controls().Respawn, 0);
}

TEST_F(CarInput, ACarWithoutPlayerSlotIgnoresInput)
{
    // With no player slot the whole control record stays byte for byte as it was, and no input is
    // counted.
    krCarInternals::Crew(car).playerIndex = -1;
    Key(u"ForwardKey").value = 1.0f;
    const krCarControls before = car.Inputs().Controls();
    Input();
    EXPECT_EQ(std::memcmp(&before, &krCarInternals::Inputs(car).controls, sizeof(before)), 0);
    EXPECT_EQ(car.Inputs().InputReceived(), 0);
}

TEST_F(CarInput, BlockedCarsBrake)
{
    Key(u"ForwardKey").value = 1.0f;
    // Each pass turns on a single blocker: wreck, dead, input locked, or ghost time 1.5. Any one
    // of them forces full brake and zero throttle, and resets the throttle aid that was preset to
    // 1.
    for (int blocker = 0; blocker < 4; ++blocker)
    {
        krCarInternals::Condition(car).wreck = blocker == 0;
        krCarInternals::Condition(car).dead = blocker == 1;
        krCarInternals::Inputs(car).inputLocked = blocker == 2;
        krCarInternals::Condition(car).ghostTime = blocker == 3 ? 1.5f : 0.0f;
        krCarInternals::Aids(car).throttleValue = 1.0f;
        Input();
        EXPECT_EQ(car.Inputs().Controls().Brake, 1.0f) << blocker;
        EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f) << blocker;
        EXPECT_EQ(car.Aids().ThrottleValue(), 0.0f) << blocker;
    }
}

TEST_F(CarInput, AnOccupantOutOfTheCarTakesTheInput)
{
    // An occupant in seat 0 that has been launched out of the car receives the step itself, tagged
    // with seat 0.
    auto* driver = krAddToScene(*rig.scene, std::make_unique<krTestOccupant>(&car, krString(u"Player1")));
    krCarInternals::Crew(car).seats[0] = driver;
    driver->launched = true;
    Key(u"ForwardKey").value = 1.0f;
    Key(u"RespawnKey").pressed = true;
    Input();
    ASSERT_EQ(driver->inputs.size(), 1u);
    EXPECT_EQ(driver->inputs[0].seat, 0);
    // Out of a car without a trunk, the driver only asks for a respawn.
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f);
    EXPECT_EQ(car.Condition().RespawnRequest(), 1);

    // The passenger's extra jump, in the stunt game only.
    auto* passenger = krAddToScene(*rig.scene, std::make_unique<krTestOccupant>(&car, krString(u"Player2")));
    krCarInternals::Crew(car).seats[1] = passenger;
    Key(u"CarJumpKey").pressed = true;
    Input(1);
    EXPECT_FALSE(passenger->jumping);
    rig.SetGameType(2);
    Input(1);
    EXPECT_TRUE(passenger->jumping);
    EXPECT_TRUE(passenger->launched);
}

TEST_F(CarInput, PlayerZerosHornFiresEveryWeapon)
{
    auto* driver = krAddToScene(*rig.scene, std::make_unique<krTestOccupant>(&car, krString(u"Player1")));
    krCarInternals::Crew(car).seats[0] = driver;
    // Weapon entry 1 auto-activates at 3. After player 0's horn fires entries 0 and 1, weaponTime
    // reads 3, the value taken from that entry.
    krCarInternals::Fields(car).settings->Weapons.resize(2);
    krCarInternals::Fields(car).settings->Weapons[1].AutoActivate = 3.0f;
    krCarInternals::Fields(car).settings->Weapons[1].VisibleTime = 2.0f;
    // The car of player 1 fires with player 0's horn, not its own.
    krCarInternals::Crew(car).playerIndex = 1;
    Key(u"HornKey", 1).pressed = true;
    Input();
    EXPECT_TRUE(driver->weapons.empty());
    Key(u"HornKey", 0).pressed = true;
    Input();
    EXPECT_EQ(driver->weapons, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(krCarInternals::Fields(car).weaponTime, 3.0f);
    // An entry the settings lack does nothing.
    car.FireWeapon(2);
    car.FireWeapon(-1);
    EXPECT_EQ(driver->weapons.size(), 2u);
}

// Four steps with forward at 1, 1, 0, 1 send three packets, because the repeated 1 is unchanged
// and not sent. Each packet is a 32-byte krCarInput addressed to the car.
TEST_F(CarInput, AnUnchangedRecordIsNotSentAgain)
{
    rig.session.kind = SessionKind::SteamClient;
    SteamSendRecorder sent;
    Key(u"ForwardKey").value = 1.0f;
    Input();
    Input();
    Key(u"ForwardKey").value = 0.0f;
    Input();
    Key(u"ForwardKey").value = 1.0f;
    Input();
    ASSERT_EQ(sent.packets.size(), 3u);
    for (const auto& packet : sent.packets)
    {
        EXPECT_EQ(packet.messageId, krNewCar::krCarInput::ClassId);
        EXPECT_EQ(packet.target, car.GetEntityId());
        EXPECT_EQ(packet.payload.size(), 32u);
    }

    // A dead car sends its braking record once.
    krCarInternals::Condition(car).health = 0.0f;
    // Health 0 makes two steps send only one more record, which decodes as full brake and no
    // throttle.
    Input();
    Input();
    ASSERT_EQ(sent.packets.size(), 4u);
    const std::optional<krCarControls> last = DecodeCarControls(sent.packets.back().payload);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Brake, 1.0f);
    EXPECT_EQ(last->Throttle, 0.0f);
}

TEST_F(CarInput, ADirectClientsUpdateSendsTheKeys)
{
    rig.session.kind = SessionKind::DirectClient;
    krNetClientScene joined;
    const std::unique_ptr<krNetClientConnection> connection = MakeTestNetClient();
    joined.SetConnection(connection.get());
    rig.session.scene = &joined;
    NetCallLines calls;
    Key(u"ForwardKey").value = 1.0f;
    // On a direct client the driver's step sends nothing. The car's own update sends the record,
    // and does so once over two updates.
    Input();
    EXPECT_TRUE(calls.Lines().empty());
    krUpdateData update{{0.01f, 100.0f, 1}, 0};
    krSendMessage<krUpdate>(car, update);
    krSendMessage<krUpdate>(car, update);
    const std::string sent = "Send " + std::to_string(car.GetEntityId()) + " " +
                             std::to_string(krNewCar::krCarInput::ClassId) + " 32";
    EXPECT_EQ(calls.Lines(), std::vector<std::string>{sent});
    rig.session.scene = rig.scene.get();
}

TEST_F(CarInput, PublishingByKindOfGame)
{
    struct Case
    {
        SessionKind kind;
        bool takenHere;
        size_t steamPackets;
    };
    // The host takes it and relays it; a Steam client sends it to the host;
    // the direct sessions leave it to the car's update.
    const Case cases[] = {{SessionKind::Single, true, 0},
                          {SessionKind::SteamHost, true, 1},
                          {SessionKind::SteamClient, false, 1},
                          {SessionKind::DirectServer, false, 0},
                          {SessionKind::DirectClient, false, 0}};
    for (const Case& c : cases)
    {
        rig.session.kind = c.kind;
        SteamSendRecorder sent;
        NetCallLines calls;
        krCarInternals::Inputs(car).inputAge = 5.0f;
        // The forward value alternates between 0.5 and 1.0 from case to case, so each record
        // differs from the last and is never held back as unchanged. The preset age of 5 falling
        // to 0 shows the car took the record during this step.
        Key(u"ForwardKey").value = car.Inputs().Controls().Throttle == 1.0f ? 0.5f : 1.0f;
        Input();
        EXPECT_EQ(car.Inputs().InputAge() == 0.0f, c.takenHere) << int(c.kind);
        EXPECT_EQ(sent.packets.size(), c.steamPackets) << int(c.kind);
        if (c.kind == SessionKind::SteamHost)
        {
            EXPECT_EQ(sent.packets[0].messageId, krNewCar::krServerCarInput::ClassId);
        }
        EXPECT_TRUE(calls.Lines().empty()) << int(c.kind);
    }
}

namespace
{
// A child of an effect that keeps the effect variables it is told.
// Tells where it stands, as a checkpoint does.
class StandingMarker : public krMessageReceiver
{
    KR_CLASS(StandingMarker, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<StandingMarker>& messages)
    {
        messages.Handle<krOrientation, &StandingMarker::OnOrientation>();
    }
    krOrientationData pose;

private:
    void OnOrientation(krOrientationData* answer) { *answer = pose; }
};

// WasPressed answers true for the one stored code only; -1 matches no key.
class OneKeyPressed : public HeldKeysInput
{
public:
    bool WasPressed(int32_t code) override { return code == pressed; }
    int32_t pressed = -1;
};

// The checkpoint stands at (100, 2, 50) facing -X. The car lands at x 70, which is 30 past it
// along its forward, at the same z. Only debug mode with key 23 and the checkpoint first in the
// car's list moves the car. Debug mode is a global app setting the rig does not put back, so it is
// restored by hand at the end.
TEST_F(CarInput, TheDeveloperKeyPutsTheCarPastItsFirstCheckpoint)
{
    OneKeyPressed input;
    rig.session.input = &input;
    auto checkpointOwned = std::make_unique<StandingMarker>();
    auto* checkpoint = checkpointOwned.get();
    checkpoint->pose.position = {100.0f, 2.0f, 50.0f, 0.0f};
    // A quarter turn about up: its forward, -Z, becomes -X.
    checkpoint->pose.orientation = krQuaternion{0.0f, 0.70710678f, 0.0f, 0.70710678f};
    rig.scene->AddEntity(std::move(checkpointOwned));
    bool& debugMode = krAppSettings::Global().debugMode;
    const bool debugBefore = debugMode;

    struct Case
    {
        bool debug;
        int32_t key;
        bool listed;
        bool placed;
    } cases[] = {
        {false, 23, true, false}, {true, 22, true, false}, {true, 23, false, false}, {true, 23, true, true}};
    for (const Case& c : cases)
    {
        debugMode = c.debug;
        input.pressed = c.key;
        krCarInternals::Race(car).checkpointTargets.clear();
        if (c.listed) krCarInternals::Race(car).checkpointTargets = {checkpoint->GetEntityId(), 0};
        krCarInternals::Condition(car).respawned = 0;
        // The car is put back at the origin each pass, so a case that should not move it reads
        // exactly 0 on x and z.
        krCarInternals::Body(car).SetPosition({0.0f, 1.0f, 0.0f, 0.0f});
        Input();
        EXPECT_EQ(car.Condition().Respawned(), c.placed ? 1 : 0) << c.debug << c.key << c.listed;
        const krVertex at = car.Body().GetPosition();
        EXPECT_NEAR(at.x, c.placed ? 70.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, c.placed ? 50.0f : 0.0f, 1e-3f);
    }
    debugMode = debugBefore;
    rig.session.input = nullptr;
}

} // namespace
