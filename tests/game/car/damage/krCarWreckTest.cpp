// The wreck, the hit reactions of action objects, and the authority's records
// of a car (respawn, wreck, stunt end) as they arrive from other machines.
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarSessionRig.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture for a race car in a session rig of the chosen kind, with a test occupant in the driver's
// seat and the HUD events below recorded.
class CarWreck : public ::testing::Test
{
protected:
    // The rig is declared before the car, so it exists when AddRaceCar runs in the initializer
    // list; the car starts 5 units up.
    explicit CarWreck(SessionKind kind = SessionKind::Single)
        : rig(kind), car(rig.AddRaceCar({0.0f, 5.0f, 0.0f, 0.0f}))
    {
        krCarInternals::Fields(car).aliveTime = 2.0f;
        driver = std::make_unique<krTestOccupant>(&car, krString(u"Driver"));
        // The crew keeps a raw pointer to the occupant owned by this fixture.
        krCarInternals::Crew(car).seats[0] = driver.get();
        // Events() returns only what was recorded since its previous call, as the empty result
        // after the second wreck shows; names are joined by ';' and any arguments follow a space.
        rig.RecordEvents(
            {"HUD_CarCrash", "HUD_SpeedCrashed", "HUD_Damaged", "HUD_Respawn", "HUD_StuntFinished"});
    }
    // The seat is cleared because driver is destroyed before rig, which holds the car, so the car
    // never keeps a pointer to a freed occupant.
    ~CarWreck() override { krCarInternals::Crew(car).seats[0] = nullptr; }

    void Wreck(uint8_t knockedOut = 0, uint8_t dead = 0)
    {
        // Three bytes: 1, then the knocked-out and dead flags the test passes.
        krCarDestroyRecord record{1, knockedOut, dead};
        krSendMessage<krDestroyCar>(car, record);
    }
    // The effect files in the scene but the car's collision effect, those on
    // the car's model marked "on ".
    std::vector<std::string> Effects() const
    {
        // Every effect entity in the scene except the car's collision effect is listed by file
        // name, prefixed "on " when the car's model has an attachment with that entity id; sorting
        // makes the result independent of scene order.
        std::vector<krMessageReceiver*> found;
        rig.scene->FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        std::vector<std::string> files;
        for (krMessageReceiver* entity : found)
        {
            if (entity == krCarInternals::Fields(car).collisionEffect) continue;
            const auto& attached = car.Model()->GetAttachments();
            const bool on =
                std::any_of(attached.begin(), attached.end(),
                            [&](const krMeshAttachment& a) { return a.id == entity->GetEntityId(); });
            files.push_back((on ? "on " : "") + static_cast<krEffectSystem*>(entity)->GetFileName().ToUtf8());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    bool Action(krActionType type)
    {
        krActionMessageData action;
        action.type = type;
        // True when the car reports the action message as handled.
        return krSendMessage<krActionMessage>(car, action) != 0;
    }

    SessionRig rig;
    krNewCar& car;
    std::unique_ptr<krTestOccupant> driver;
};
} // namespace

TEST_F(CarWreck, AWreckLosesItsPiecesTakesItsShareAndBrakes)
{
    // Giving the hinge an axis lets the first damage object hang; full throttle makes the wreck's
    // cut to zero visible.
    krCarInternals::Fields(car).settings->DamageObjects[0].Hinges[0].Axis = {1.0f, 0.0f, 0.0f, 0.0f};
    krCarInternals::Inputs(car).controls.Throttle = 1.0f;
    // At camera distance 100 the driver is thrown out, unlike at the 500 of the speed test below.
    rig.session.cameraDistance = 100.0f;
    Wreck(1, 0);
    // The wreck's own damage is taken before the car counts as wrecked.
    EXPECT_EQ(rig.Events(), "HUD_CarCrash;HUD_SpeedCrashed;HUD_Damaged 100 900");
    EXPECT_EQ(car.Condition().Destroyed(), 1);
    EXPECT_EQ(car.Condition().Wreck(), 1);
    EXPECT_EQ(car.Condition().Dead(), 0);
    // The wreck takes 100 of 1000, the "100 900" in the damage event, and the car ends wrecked but
    // not dead.
    EXPECT_FLOAT_EQ(car.Condition().Health(), 900.0f);
    EXPECT_TRUE(car.DamageObjects()[0].IsHanging()) << "outside the speed game an object first swings";
    // The object's step marker is 1 once it goes off here; the speed test reaches 2 by letting a
    // second hanging object go.
    EXPECT_EQ(car.DamageObjects()[0].stepMarker, 1u);
    for (const krCarWheel& wheel : car.Wheels())
    {
        // The wreck enables every wheel body with a lifetime of 5; a refused wreck leaves them
        // disabled.
        EXPECT_TRUE(wheel.body->IsEnabled());
        EXPECT_EQ(wheel.lifeTime, 5.0f);
    }
    EXPECT_EQ(Effects(), std::vector<std::string>{"on Fx\\BigCrash.xml"});
    EXPECT_TRUE(driver->launched);
    // Controls are forced to full brake and no throttle.
    EXPECT_EQ(car.Inputs().Controls().Brake, 1.0f);
    EXPECT_EQ(car.Inputs().Controls().Throttle, 0.0f);
    // Wrecked once: a second message changes nothing.
    Wreck();
    EXPECT_EQ(rig.Events(), "");
    EXPECT_FLOAT_EQ(car.Condition().Health(), 900.0f);
}

TEST_F(CarWreck, TheSpeedGameTearsPartsOffAtOnceAndFarCamerasKeepTheDriverIn)
{
    // In the speed game the same hinged object flies off at once, and a camera 500 away leaves the
    // driver seated.
    rig.SetGameType(krGameTypeSpeed);
    krCarInternals::Fields(car).settings->DamageObjects[0].Hinges[0].Axis = {1.0f, 0.0f, 0.0f, 0.0f};
    rig.session.cameraDistance = 500.0f;
    Wreck();
    EXPECT_TRUE(car.DamageObjects()[0].IsFlying());
    EXPECT_FALSE(driver->launched);
    // A hanging damage object goes off with a mark of its own.
    krCarInternals::Fields(car).damageObjects[0].Restore(car, 0);
    krCarInternals::Fields(car).damageObjects[0].Break(car, 0);
    krCarInternals::Condition(car).destroyed = 0;
    Wreck();
    EXPECT_EQ(car.DamageObjects()[0].stepMarker, 2u);
}

TEST_F(CarWreck, DeadOrInvulnerableCarsAreNotWrecked)
{
    // At zero health the wreck is refused, and so is the wreck of an invulnerable car at full
    // health: no events, not destroyed, wheels still disabled.
    krCarInternals::Condition(car).health = 0.0f;
    Wreck();
    krCarInternals::Condition(car).health = 1000.0f;
    krCarInternals::Condition(car).invulnerable = 1;
    Wreck();
    EXPECT_EQ(rig.Events(), "");
    EXPECT_EQ(car.Condition().Destroyed(), 0);
    EXPECT_FALSE(car.Wheels()[0].body->IsEnabled());
    // The wreck damage obeys the damage rules: it can kill the car.
    krCarInternals::Condition(car).invulnerable = 0;
    // With 50 left, the wreck's 100 ends health at 0 rather than −50.
    krCarInternals::Condition(car).health = 50.0f;
    Wreck();
    EXPECT_EQ(car.Condition().Health(), 0.0f);
}

TEST_F(CarWreck, ARunningActionIgnoresItsNextMessage)
{
    // A hit sets the action time to HitTime and plays both hit effects: the first is attached to
    // the model, the second stands loose in the scene.
    krCarInternals::Fields(car).settings->HitTime = 0.75f;
    krCarInternals::Fields(car).settings->HitEffects = {krString(u"FX\\HitOn.xml"),
                                                        krString(u"FX\\HitAt.xml")};
    EXPECT_TRUE(Action(krActionType::Hit));
    EXPECT_EQ(krCarInternals::Fields(car).actionTime, 0.75f);
    EXPECT_EQ(driver->hitReactions, 1);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"FX\\HitAt.xml", "on FX\\HitOn.xml"}));
    // While the 0.75 runs, a second hit adds no reaction and no effect.
    Action(krActionType::Hit);
    EXPECT_EQ(driver->hitReactions, 1);
    EXPECT_EQ(Effects().size(), 2u);

    // Spin360 sets the target to 1 and adds 1 to the amount, turning 2 into 3; while the target is
    // still set a second one adds nothing, and once both are cleared it goes from 0 to 1.
    krCarInternals::Aids(car).bodySpinAmount = 2.0f;
    Action(krActionType::Spin360);
    EXPECT_EQ(car.Aids().BodySpinTarget(), 1.0f);
    EXPECT_EQ(car.Aids().BodySpinAmount(), 3.0f);
    Action(krActionType::Spin360);
    EXPECT_EQ(car.Aids().BodySpinAmount(), 3.0f);
    krCarInternals::Aids(car).bodySpinTarget = 0.0f;
    krCarInternals::Aids(car).bodySpinAmount = 0.0f;
    Action(krActionType::Spin360);
    EXPECT_EQ(car.Aids().BodySpinAmount(), 1.0f);

    // Delay sets a delay time of 1.
    Action(krActionType::Delay);
    EXPECT_EQ(car.Aids().DelayTime(), 1.0f);
    // Any other type is no action.
    Action(krActionType(7));
    Action(krActionType(-2));
    EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(CarWreck, SteeringReactionsDrawTheirDirectionAndPhase)
{
    // Seeding 11 and drawing in the car's order gives the expected values: first an int whose
    // parity picks the steer way, odd for +1, then a float between 0 and 1 scaled by 2π for the
    // phase; reseeding makes the car draw the same numbers.
    SeedRandom(11);
    const int first = RandomInt();
    const float phase = RandomFloat(0.0f, 1.0f) * 6.2831855f;
    SeedRandom(11);
    Action(krActionType::ForceSteer);
    EXPECT_EQ(car.Aids().SteerBlockTime(), 1.0f);
    EXPECT_EQ(car.Aids().SteerBlockValue(), first % 2 != 0 ? 1.0f : -1.0f);
    Action(krActionType::RandomSteer);
    EXPECT_EQ(car.Aids().SpinTime(), 1.0f);
    EXPECT_FLOAT_EQ(car.Aids().SpinPhase(), phase);
    // Both ways come up over a few blocks.
    bool seen[2] = {};
    for (int i = 0; i < 16; ++i)
    {
        // Clearing the block time lets each ForceSteer start a new block; seen is indexed by
        // whether the value is positive.
        krCarInternals::Aids(car).steerBlockTime = 0.0f;
        Action(krActionType::ForceSteer);
        seen[car.Aids().SteerBlockValue() > 0.0f] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

namespace
{
// A record of the authority about a car as it arrives from the network.
struct PeerRecord
{
    // The name for the trace, then the message class id and the raw bytes as sent.
    const char* name;
    int32_t messageId;
    std::vector<uint8_t> bytes;
};

// Encodes a respawn at (x, 2, 3) with the given rotation; the 53-byte case below is this plus one
// byte, so a whole record is 52.
std::vector<uint8_t> RespawnBytes(float x, const krQuaternion& q)
{
    krRespawnMessageData record;
    record.position = {x, 2.0f, 3.0f, 0.0f};
    record.orientation = q;
    const auto bytes = EncodeRespawnMessage(record);
    return {bytes.begin(), bytes.end()};
}

// Runs the wreck fixture once per session kind, with test net client 5 added to the connections.
class CarPeerRecords : public CarWreck, public ::testing::WithParamInterface<SessionKind>
{
protected:
    // The host of a direct client is its connection 5 here.
    CarPeerRecords() : CarWreck(GetParam()) { AddTestNetClient(*rig.connections, 5); }
    // Delivered as the network delivers: from connection (5, 0), in a buffer
    // of its own.
    int32_t Deliver(const PeerRecord& record)
    {
        // A zeroed, 16-aligned buffer of 128 bytes, large enough for every record here, so the
        // handler reads from aligned storage.
        alignas(16) uint8_t buffer[128] = {};
        std::memcpy(buffer, record.bytes.data(), record.bytes.size());
        // The length passed is the record's own, so records that are too long or too short reach
        // the handler unchanged.
        return car.HandleMessage(record.messageId, buffer, int32_t(record.bytes.size()), 5, 0);
    }
    bool IsClient() const
    {
        // The two kinds that take the authority's records.
        return GetParam() == SessionKind::SteamClient || GetParam() == SessionKind::DirectClient;
    }
};
} // namespace

TEST_P(CarPeerRecords, OnlyAClientTakesTheAuthoritysRecordsWhole)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<uint8_t> longRespawn = RespawnBytes(1.0f, krQuaternion::Identity);
    longRespawn.push_back(0);
    std::vector<uint8_t> nanRespawn = RespawnBytes(nan, krQuaternion::Identity);
    // Each malformed record should log one line beginning "Car " and change nothing, in every
    // session kind: one byte too many for respawn, wreck and stunt end (whole sizes 52, 3 and 1),
    // a NaN or out-of-world position, or a rotation that is zero, NaN or of length 2.
    const PeerRecord hostile[] = {
        {"respawn of 53 bytes", krRespawnMessage::ClassId, longRespawn},
        {"respawn at no number", krRespawnMessage::ClassId, nanRespawn},
        {"respawn without a rotation", krRespawnMessage::ClassId,
         RespawnBytes(1.0f, {0.0f, 0.0f, 0.0f, 0.0f})},
        {"respawn turned by no number", krRespawnMessage::ClassId,
         RespawnBytes(1.0f, {nan, 0.0f, 0.0f, 1.0f})},
        {"respawn turned twice over", krRespawnMessage::ClassId,
         RespawnBytes(1.0f, {0.0f, 0.0f, 0.0f, 2.0f})},
        {"respawn outside the world", krRespawnMessage::ClassId,
         RespawnBytes(3e7f, {0.0f, 0.0f, 0.0f, 1.0f})},
        {"wreck of 4 bytes", krDestroyCar::ClassId, {1, 0, 0, 0}},
        {"stunt end of 2 bytes", krStuntFinished::ClassId, {0, 0}},
    };
    // Placed at 9, so any respawn that is applied shows in x.
    krCarInternals::Body(car).SetPosition({9.0f, 9.0f, 9.0f, 0.0f});
    for (const PeerRecord& record : hostile)
    {
        SCOPED_TRACE(record.name);
        const int lines = rig.console.Count(u"Car ");
        Deliver(record);
        EXPECT_EQ(rig.console.Count(u"Car ") - lines, 1);
        EXPECT_EQ(car.Body().GetPosition().x, 9.0f);
        EXPECT_EQ(car.Condition().Destroyed(), 0);
        EXPECT_EQ(car.Race().StuntFinished(), 0);
        EXPECT_EQ(rig.Events(), "");
    }
    // A record shorter than its type is not even handled.
    EXPECT_EQ(Deliver({"short wreck", krDestroyCar::ClassId, {1, 0}}), 0);

    // Whole records count on a client only, from the host.
    const PeerRecord whole[] = {
        {"respawn", krRespawnMessage::ClassId, RespawnBytes(1.0f, {0.0f, 0.0f, 0.0f, 1.004f})},
        {"wreck", krDestroyCar::ClassId, {1, 1, 0}},
        {"stunt end", krStuntFinished::ClassId, {0}},
    };
    // A rotation of length 1.004 is close enough to be accepted and normalized, unlike the 2.0
    // above.
    const int lines = rig.console.Count(u"Car ");
    for (const PeerRecord& record : whole)
        Deliver(record);
    // A client applies all three records from connection 5; any other kind logs one "Car " line
    // for each and stays unchanged.
    if (IsClient())
    {
        EXPECT_EQ(rig.console.Count(u"Car ") - lines, 0);
        EXPECT_EQ(car.Body().GetPosition().x, 1.0f);
        EXPECT_EQ(car.Body().GetQuaternion().w, 1.0f) << "the rotation made unit length";
        EXPECT_EQ(car.Condition().Destroyed(), 1);
        EXPECT_EQ(car.Condition().Wreck(), 1);
        EXPECT_EQ(car.Race().StuntFinished(), 1);
        // A client's wreck damage leaves the car alive; the host's state decides.
        EXPECT_EQ(rig.Events(),
                  "HUD_Respawn;HUD_CarCrash;HUD_SpeedCrashed;HUD_Damaged 100 900;HUD_StuntFinished");
    }
    else
    {
        EXPECT_EQ(rig.console.Count(u"Car ") - lines, 3);
        EXPECT_EQ(car.Body().GetPosition().x, 9.0f);
        EXPECT_EQ(car.Condition().Destroyed(), 0);
        EXPECT_EQ(car.Race().StuntFinished(), 0);
        EXPECT_EQ(rig.Events(), "");
    }
}

// Connection 6 was never added, so its wreck is refused with one logged line in single and direct
// sessions.
TEST_P(CarPeerRecords, AMachineTheSessionDoesNotKnowDecidesNothing)
{
    // A lobby that lists no players leaves its senders to the platform layer.
    if (GetParam() == SessionKind::SteamHost || GetParam() == SessionKind::SteamClient) GTEST_SKIP();
    const int lines = rig.console.Count(u"Car ");
    const PeerRecord wreck{"wreck", krDestroyCar::ClassId, {1, 1, 0}};
    // An 8-byte aligned buffer holding the 3-byte wreck.
    alignas(16) uint8_t buffer[8] = {};
    std::memcpy(buffer, wreck.bytes.data(), wreck.bytes.size());
    car.HandleMessage(wreck.messageId, buffer, 3, 6, 0);
    EXPECT_EQ(rig.console.Count(u"Car ") - lines, 1);
    EXPECT_EQ(car.Condition().Destroyed(), 0);
    EXPECT_EQ(rig.Events(), "");
}

// Every CarPeerRecords test runs once for each of the five session kinds.
INSTANTIATE_TEST_SUITE_P(Sessions, CarPeerRecords,
                         ::testing::Values(SessionKind::Single, SessionKind::SteamHost,
                                           SessionKind::SteamClient, SessionKind::DirectServer,
                                           SessionKind::DirectClient));
