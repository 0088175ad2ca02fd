// The rocket: its launch record registry, its box, speed, homing and flight
// patterns, its life, its explosion and what its box may touch.
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krMesh.h"
#include "tests/game/weapons/krRocketTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

TEST(krRocketParams, TheGamesListAnswersTheFirstRecordAndUnregistersOneEntry)
{
    TestRunningGame game;
    TestRunningGame other;
    krRocketParams first, second;
    first.launcherId = second.launcherId = 5;
    EXPECT_EQ(FindRocketParams(game, 5), nullptr);
    RegisterRocketParams(game, &first);
    RegisterRocketParams(game, &second);
    // Duplicates are kept, so the list is [first, second, first], and a lookup answers the
    // earliest entry whose launcherId matches.
    RegisterRocketParams(game, &first);
    EXPECT_EQ(FindRocketParams(game, 5), &first);
    EXPECT_EQ(FindRocketParams(game, 6), nullptr);
    EXPECT_EQ(FindRocketParams(other, 5), nullptr) << "another game's launchers are not this one's";
    EXPECT_EQ(FindRocketParams(NoRunningGame(), 5), nullptr);
    // Only the first matching entry goes, leaving [second, first].
    UnregisterRocketParams(game, &first);
    EXPECT_EQ(FindRocketParams(game, 5), &second) << "only its first entry went";
    krRocketParams stranger;
    // Unregistering a record that was never registered changes nothing.
    UnregisterRocketParams(game, &stranger);
    UnregisterRocketParams(game, &second);
    EXPECT_EQ(FindRocketParams(game, 5), &first);
    UnregisterRocketParams(game, &first);
    EXPECT_EQ(FindRocketParams(game, 5), nullptr);
}

TEST_F(RocketTest, SpawnSizesTheBoxFromTheModelAndRefusesAnUnknownLauncher)
{
    // Launcher 999 has no registered record, so no rocket is made.
    EXPECT_EQ(SpawnRocket(game, {}, krQuaternion::Identity, 0.0f, {}, 0, 0, 1.0f, 999, 0), nullptr);

    krNewRocket& rocket = Launch({1.0f, 2.0f, 3.0f, 0.0f}, 0.0f, -3);
    const krVertex half = rocket.box.GetHalfExtents();
    EXPECT_FLOAT_EQ(half.x, 1.0f) << "the last sub-mesh named rocket..., whatever the case";
    EXPECT_FLOAT_EQ(half.y, 0.5f);
    EXPECT_FLOAT_EQ(half.z, 16.0f);
    // Category 0x20 is the rocket category the contact table's other box uses. The collide bits
    // 0x5 cover 0x4, the category of the shape used in those contacts.
    EXPECT_EQ(rocket.box.GetCategoryBits(), 0x20u);
    EXPECT_EQ(rocket.box.GetCollideBits(), 0x5u);
    EXPECT_TRUE(rocket.box.HasFlag(krGeometry::Query));
    EXPECT_TRUE(rocket.box.IsEnabled()) << "the world's own pass tests it";
    EXPECT_EQ(rocket.box.world, &physics);
    // A fresh rocket starts with 20 seconds of life.
    EXPECT_FLOAT_EQ(rocket.lifeLeft, 20.0f);
    EXPECT_EQ(rocket.fireType, 0);

    // Without a rocket sub-mesh: the model's box; and the launcher's model may
    // go before the rocket enters its scene.
    auto plain = std::make_unique<krMesh>(krString(u"Plain.KRM"));
    launcher.mesh = plain.get();
    std::unique_ptr<krNewRocket> made =
        SpawnRocket(game, {}, krQuaternion::Identity, 0.0f, {}, 0, 0, 1.0f, kRocketTestLauncher, 7);
    ASSERT_NE(made, nullptr);
    krNewRocket* late = made.get();
    // The launcher's mesh is dropped and destroyed before the rocket enters the scene, yet GetMesh
    // still answers.
    launcher.mesh = nullptr;
    plain.reset();
    scene->AddLocalEntity(std::move(made));
    ASSERT_NE(late->GetMesh(), nullptr);
    const krVertex plainHalf = late->box.GetHalfExtents();
    EXPECT_FLOAT_EQ(plainHalf.x, 2.0f);
    EXPECT_FLOAT_EQ(plainHalf.y, 3.0f);
    // z stays 16 in both cases, while x and y follow the model.
    EXPECT_FLOAT_EQ(plainHalf.z, 16.0f);
}

TEST_F(RocketTest, SpeedBlendsTowardItsMaximumAndHomingWaitsForSpeedAboveTen)
{
    launcher.maximumVelocity = 11500.0f;
    launcher.velocityLerp = 0.9f;
    ProjectileTestParty& target = AddParty(2);
    target.position = {500.0f, 0.0f, 1000.0f, 0.0f}; // about 27 degrees off the nose
    krNewRocket& rocket = Launch({}, 0.0f, 0, target.GetEntityId());
    const float expected[] = {172.5f, 342.4125f, 509.7763f};
    for (int i = 0; i < 3; ++i)
    {
        const krQuaternion before = rocket.box.GetQuaternion();
        Step(rocket, kRocketTestStep);
        EXPECT_NEAR(rocket.speed, expected[i], 1e-3f) << i;
        const bool turned = rocket.box.GetQuaternion().y != before.y;
        EXPECT_EQ(turned, i > 0) << "homing from the second update on";
    }
}

// The angle in degrees between the nose and +Z after one homing step.
float HomingTurn(const krNewRocket& rocket)
{
    const krVertex nose = rocket.box.GetRotation().GetColumn(2);
    // The cosine is clamped to 1, so a rounding excess gives 0 degrees instead of a NaN from acos.
    return std::acos(std::min(1.0f, nose.z)) / 0.0174532924f;
}

TEST_F(RocketTest, HomingTurnsInsideTheConeAtThreeTimesTheRateForSlowOrSilentTargets)
{
    // The rocket's aim direction is 30 degrees off +Z in the XZ plane.
    const float off = 30.0f * 0.0174532924f;
    const krVertex aim = {std::sin(off), 0.0f, std::cos(off), 0.0f};
    struct Row
    {
        const char* what;
        std::optional<int32_t> side; // none: the target does not answer
        krVertex velocity;
        float degreesOff;
        float turn; // degrees, one step of 1/60 s at homing rate 1
    } const rows[] = {
        {"fast target", 2, aim * 100.0f, 30.0f, 0.5f},
        {"slow target", 2, {}, 30.0f, 1.5f},
        {"silent target: the aim direction", std::nullopt, {}, 30.0f, 1.5f},
        {"outside the cone", 2, {}, 50.0f, 0.0f},
    };
    for (const Row& row : rows)
    {
        const float rowOff = row.degreesOff * 0.0174532924f;
        // A row with no side gets a mute that does not answer the target message at all.
        ProjectileTestMute& target = row.side ? AddParty(row.side) : AddMute();
        // Targets sit 1000 away at the row's angle, so only the angle and the velocity differ
        // between rows.
        target.position = krVertex{std::sin(rowOff), 0.0f, std::cos(rowOff), 0.0f} * 1000.0f;
        target.velocity = row.velocity;
        std::unique_ptr<krNewRocket> made =
            SpawnRocket(game, {}, krQuaternion::Identity, 100.0f, aim, target.GetEntityId(),
                        owner.GetEntityId(), 10.0f, kRocketTestLauncher, 0);
        krNewRocket* rocket = made.get();
        scene->AddLocalEntity(std::move(made));
        Step(*rocket, kRocketTestStep);
        // Slow and silent targets turn three times as far, 1.5 degrees against 0.5. A target 50
        // degrees off gets no turn.
        EXPECT_NEAR(HomingTurn(*rocket), row.turn, 0.02f) << row.what;
    }
}

TEST_F(RocketTest, FlightPatternsMoveAsTheirTypeSays)
{
    // Type 3: 2 sin(12 degrees), 2 sin(24 degrees), ... whatever the step.
    krNewRocket& weave = Launch({}, 0.0f, 3);
    const float rises[] = {0.415823f, 0.813473f, 1.175571f, 1.486290f, 1.732051f};
    for (float rise : rises)
    {
        const float y = weave.box.GetPosition().y;
        Step(weave, 0.5f);
        // Each step rises 2 sin(12k°) for k = 1..5, e.g. 2 sin 12° = 0.415823; the 0.5 s step size
        // does not change it.
        EXPECT_NEAR(weave.box.GetPosition().y - y, rise, 1e-5f);
    }

    // Type 2 climbs at 100 a second over its owner until 15 above its launch.
    owner.position = {40.0f, 0.0f, -7.0f, 0.0f};
    krNewRocket& climb = Launch({0.0f, 3.0f, 0.0f, 0.0f}, 0.0f, 2);
    Step(climb, 0.1f);
    krVertex at = climb.box.GetPosition();
    EXPECT_FLOAT_EQ(at.x, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 13.0f);
    // x and z are taken from the owner, and y climbs 100 · 0.1 = 10 from the launch height of 3.
    EXPECT_FLOAT_EQ(at.z, -7.0f);
    Step(climb, 0.1f);
    Step(climb, 0.1f);
    // The second step takes y from 13 to 23, past 3 + 15 = 18, and the third step leaves it there.
    EXPECT_FLOAT_EQ(climb.box.GetPosition().y, 23.0f) << "the climb is over";
    climb.box.SetPosition({0.0f, 0.0f, 0.0f, 0.0f});
    Step(climb, 0.1f);
    EXPECT_FLOAT_EQ(climb.box.GetPosition().y, 0.0f) << "it never climbs again";

    // Type 4 lifts 5 at once and wobbles only after 0.2 s; type 7 hangs.
    krNewRocket& wobble = Launch({}, 0.0f, 4);
    Step(wobble, 0.1f);
    at = wobble.box.GetPosition();
    // Type 4 lifts 5 in its first step with no sideways motion, and x moves only once 0.2 s has
    // passed.
    EXPECT_FLOAT_EQ(at.y, 5.0f);
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    Step(wobble, 0.1f);
    Step(wobble, 0.1f);
    EXPECT_NE(wobble.box.GetPosition().x, 0.0f);
    krNewRocket& hang = Launch({1.0f, 2.0f, 3.0f, 0.0f}, 50.0f, 7);
    Step(hang, 0.5f);
    // z stays at its launch value of 3 after half a second.
    EXPECT_FLOAT_EQ(hang.box.GetPosition().z, 3.0f);
}

TEST_F(RocketTest, ItLivesTwiceItsTtlAndLeavesSilentlyOutOfViewWhenAsked)
{
    const int32_t id = Launch({}, 0.0f).GetEntityId();
    for (int second = 0; second < 20; ++second)
        Step(*scene->GetEntity(id), 1.0f);
    ASSERT_TRUE(Alive(id));
    static_cast<krNewRocket*>(scene->GetEntity(id))->Explode(0);
    Step(*scene->GetEntity(id), 1.0f);
    EXPECT_FALSE(Alive(id));
    // The next step removes it without the requested explosion.
    EXPECT_EQ(Explosions(), 0) << "its life ran out first";

    launcher.destroyOnInvisible = true;
    krNewRocket& seen = Launch({}, 0.0f);
    const int32_t seenId = seen.GetEntityId();
    seen.inView = false;
    for (int step = 0; step < 4; ++step)
        Step(seen, 1.0f);
    // Four out-of-view seconds count as 3.0, which does not pass the limit.
    EXPECT_TRUE(Alive(seenId)) << "3.0 s is not above the limit";
    seen.inView = true;
    Step(seen, 1.0f);
    seen.inView = false;
    for (int step = 0; step < 4; ++step)
        Step(seen, 1.0f);
    // A step in view restarts the count, so four more seconds out of view keep it alive and the
    // fifth removes it.
    EXPECT_TRUE(Alive(seenId)) << "back in view, the count started again";
    Step(seen, 1.0f);
    EXPECT_FALSE(Alive(seenId));
}

TEST_F(RocketTest, ContactsOfOwnerSideRocketGroundAndCarAsOneTable)
{
    krBoxGeometry shape{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    shape.SetCategoryBits(0x4);
    krBoxGeometry other{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    other.SetCategoryBits(0x20);
    ProjectileTestParty& friendly = AddParty(1);
    ProjectileTestMute& silent = AddMute();
    ProjectileTestParty& car = AddParty(0);
    struct Row
    {
        const char* what;
        krGeometry* geometry;
        krMessageReceiver* receiver;
        bool refused;
        bool explodes;
        int32_t hit;
    } const rows[] = {
        {"owner", &shape, &owner, true, false, 0},
        {"own side", &shape, &friendly, true, false, 0},
        {"another rocket", &other, &car, false, false, 0},
        {"car of side 0", &shape, &car, true, true, car.GetEntityId()},
        {"silent entity: side 0", &shape, &silent, true, true, silent.GetEntityId()},
        {"ground without a receiver", &shape, nullptr, true, true, 0},
    };
    for (const Row& row : rows)
    {
        krNewRocket& rocket = Launch({0.0f, 0.0f, 0.0f, 0.0f}, 0.0f);
        const int32_t id = rocket.GetEntityId();
        krContact contact = ContactWith(rocket, row.geometry, row.receiver);
        krSendMessage<krContact>(rocket, contact);
        // A contact counts as refused when both createJoint and keepOffering are cleared.
        EXPECT_EQ(!contact.createJoint && !contact.keepOffering, row.refused) << row.what;
        EXPECT_EQ(rocket.explodeRequested, row.explodes) << row.what;
        // A requested explosion disables the box at once; removal and damage wait for the next
        // step.
        EXPECT_EQ(rocket.box.IsEnabled(), !row.explodes) << row.what;
        const size_t before = car.damages.size();
        Step(rocket, kRocketTestStep);
        EXPECT_EQ(Alive(id), !row.explodes) << row.what;
        if (!row.explodes) continue;
        // Only the car keeps damage checked here; the silent entity's and the ground's explosions
        // add none to it.
        EXPECT_EQ(car.damages.size() - before, row.hit == car.GetEntityId() ? 1u : 0u) << row.what;
    }
    ASSERT_EQ(car.damages.size(), 1u);
    // The explosion deals 200 of kind 5 and names the launcher's owner as its source.
    EXPECT_FLOAT_EQ(car.damages[0].amount, 200.0f);
    EXPECT_EQ(car.damages[0].kind, 5);
    EXPECT_EQ(car.damages[0].source, owner.GetEntityId());
    EXPECT_TRUE(friendly.damages.empty());
    EXPECT_TRUE(owner.damages.empty());

    // The pair test asks nothing: the owner and known friends are skipped.
    krNewRocket& rocket = Launch({}, 0.0f);
    const auto cull = [&](krMessageReceiver& receiver)
    {
        krBoxGeometry probe{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
        probe.receiver = &receiver;
        // The cull is given the rocket's box and a probe answering for the receiver, with collide
        // starting true.
        krCollisionCullData data{&rocket.box, &probe, true};
        const int32_t asked = friendly.asked;
        krSendMessage<krCollisionCull>(rocket, data);
        // The cull must decide without asking the friendly party for its side.
        EXPECT_EQ(friendly.asked, asked);
        return data.collide;
    };
    EXPECT_FALSE(cull(owner));
    // The friendly party is not culled until a contact has shown its side.
    EXPECT_TRUE(cull(friendly)) << "not seen yet";
    krContact contact = ContactWith(rocket, &shape, &friendly);
    krSendMessage<krContact>(rocket, contact);
    EXPECT_FALSE(cull(friendly));
    EXPECT_TRUE(cull(car));
    krDamageMessageData damage;
    krSendMessage<krDamageMessage>(rocket, damage);
    ASSERT_TRUE(rocket.explodeRequested);
    // Damage to the rocket requests an explosion with no hit entity.
    EXPECT_EQ(rocket.hitId, 0);
}

} // namespace
