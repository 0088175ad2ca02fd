// The car's answers to the collision pass: the wheel rays keep their nearest
// ground contact and make it the tyre when it is offered again; chassis hits
// dent the body; pairs of one car, and ghosts, are culled.
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// A contact of the wheel's ray with the ground, as the world offers it.
struct WheelHit
{
    WheelHit(DrivingRig& rig, krNewCar& car, size_t wheel, float depth, const krVertex& normal)
    {
        record.geom.depth = depth;
        record.geom.g1 = car.Wheels()[wheel].ray->GetGeometryHandle();
        record.geom.g2 = rig.ground->GetGeometryHandle();
        record.geom.normal[1] = 1.0;
        contact.contact = &record;
        contact.contactSize = int32_t(sizeof(record));
        contact.geometry = car.Wheels()[wheel].ray.get();
        contact.otherGeometry = rig.ground.get();
        contact.receiver = &car;
        contact.normal = normal;
        contact.depth = depth;
        contact.createJoint = true;
        contact.keepOffering = true;
    }
    dContact record{};
    krContact contact;
};

const krVertex kUp{0.0f, 1.0f, 0.0f, 0.0f};
} // namespace

TEST(CarContacts, TheCollisionPassKeepsOnlyTheNearestRayContact)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    for (float depth : {0.9f, 0.6f, 0.8f})
    {
        WheelHit hit(rig, car, 0, depth, kUp);
        krSendMessage<krContact>(car, hit.contact);
        EXPECT_FALSE(hit.contact.createJoint) << depth;
    }
    krCarWheel& wheel = krCarInternals::Fields(car).wheels[0];
    EXPECT_FLOAT_EQ(wheel.contactDepth, 0.6f);
    dContact kept;
    ASSERT_EQ(wheel.contactSize, int32_t(sizeof(kept)));
    std::memcpy(&kept, wheel.contactData.data(), sizeof(kept));
    EXPECT_FLOAT_EQ(float(kept.geom.depth), 0.6f);
    EXPECT_EQ(wheel.touched, 0);

    // Before the step the nearer one becomes the wheel's contact, once.
    krStepData step{1.0f / 60.0f, 60.0f, 1};
    car.OnPreStepUpdate(step);
    EXPECT_EQ(wheel.touched, 1);
    EXPECT_FLOAT_EQ(wheel.compression, 0.6f - car.Settings()->Wheels[0].Radius);
    EXPECT_EQ(wheel.contactDepth, kNoWheelContact);
    EXPECT_EQ(krCarInternals::Fields(car).wheelContactPass, 0);
    // The other wheels had nothing stored and stay in the air.
    for (size_t i = 1; i < car.Wheels().size(); ++i)
        EXPECT_EQ(car.Wheels()[i].touched, 0) << i;
}

TEST(CarContacts, AnOfferedWheelContactIsTheTyre)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    const krWheelSettings& settings = car.Settings()->Wheels[0];
    krCarInternals::Fields(car).wheelContactPass = 1;
    krCarInternals::Fields(car).wheels[0].compression = 0.2f;
    WheelHit hit(rig, car, 0, 0.3f, kUp);
    krSendMessage<krContact>(car, hit.contact);
    EXPECT_TRUE(hit.contact.createJoint);
    EXPECT_EQ(car.Wheels()[0].touched, 1);
    EXPECT_FLOAT_EQ(car.Wheels()[0].compression, std::max(0.3f - settings.Radius, 0.0f));
    EXPECT_FLOAT_EQ(hit.contact.depth, std::max(0.2f + settings.Radius - 0.3f, 0.1f));
    EXPECT_FLOAT_EQ(hit.contact.softErp, settings.ERP);
    EXPECT_FLOAT_EQ(hit.contact.softCfm, settings.CFM);
    EXPECT_EQ(hit.contact.body, &car.Body());
    // Standing, the wheel rolls along the car: a unit direction in the ground.
    EXPECT_NEAR(hit.contact.frictionDirection.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(hit.contact.frictionDirection, kUp), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(hit.contact.mu,
                    std::max(settings.RollFriction, settings.BrakeForce * car.Inputs().Controls().Brake));
    EXPECT_EQ(car.Wheels()[0].contactPosition.x, hit.contact.position.x);

    // A wall is never a wheel's ground, in either pass.
    for (uint8_t pass : {0, 1})
    {
        krCarInternals::Fields(car).wheelContactPass = pass;
        krCarInternals::Fields(car).wheels[1].touched = 0;
        WheelHit wall(rig, car, 1, 0.3f, {1.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(car, wall.contact);
        EXPECT_FALSE(wall.contact.createJoint);
        EXPECT_EQ(car.Wheels()[1].touched, 0);
        EXPECT_EQ(car.Wheels()[1].contactDepth, kNoWheelContact);
    }
}

TEST(CarContacts, PairsOfOneCarAndGhostsAreCulled)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    krNewCar& other = rig.AddCar({10.0f, 5.0f, 0.0f, 0.0f});
    krCollisionCullData own{car.Wheels()[0].sphere.get(), &krCarInternals::Fields(car).chassisBox, true};
    krSendMessage<krCollisionCull>(car, own);
    EXPECT_FALSE(own.collide);

    krCollisionCullData pair{&krCarInternals::Fields(car).chassisBox,
                             &krCarInternals::Fields(other).chassisBox, true};
    krSendMessage<krCollisionCull>(car, pair);
    EXPECT_TRUE(pair.collide);
    // A ghost passes through cars, and touching one keeps it a ghost a while.
    krCarInternals::Condition(car).ghostTime = 0.05f;
    krSendMessage<krCollisionCull>(car, pair);
    EXPECT_FALSE(pair.collide);
    EXPECT_FLOAT_EQ(car.Condition().GhostTime().load(), 0.1f);
    // The ground is not among what a ghost passes through.
    krCollisionCullData ground{&krCarInternals::Fields(car).chassisBox, rig.ground.get(), true};
    krSendMessage<krCollisionCull>(car, ground);
    EXPECT_TRUE(ground.collide);
}

namespace
{
// A hit on the chassis from a wall that belongs to nobody.
krContact ChassisHit(krNewCar& car, krGeometry& wall, const krVertex& at)
{
    krContact contact;
    contact.geometry = &krCarInternals::Fields(car).chassisBox;
    contact.otherGeometry = &wall;
    contact.receiver = &car;
    contact.position = at;
    contact.normal = {0.0f, 0.0f, 1.0f, 0.0f};
    contact.createJoint = true;
    return contact;
}

// The chassis speed that the 0.27 scale turns into exactly the value.
float SpeedFor(float kmh)
{
    float v = kmh / 0.27f;
    while (0.27f * v > kmh)
        v = std::nextafter(v, 0.0f);
    while (0.27f * v < kmh)
        v = std::nextafter(v, 1e9f);
    return v;
}
} // namespace

TEST(CarContacts, HardHitsDentTheBody)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    krBoxGeometry wall{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    wall.SetCategoryBits(0x4);
    const krVertex front{0.0f, 5.5f, -2.0f, 0.0f};

    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -SpeedFor(50.0f), 0.0f});
    krContact exactly = ChassisHit(car, wall, front);
    krSendMessage<krContact>(car, exactly);
    EXPECT_EQ(car.Looks().DeformCount(), 0);
    EXPECT_TRUE(exactly.createJoint);

    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -SpeedFor(60.0f), 0.0f});
    krContact hard = ChassisHit(car, wall, front);
    krSendMessage<krContact>(car, hard);
    ASSERT_EQ(car.Looks().DeformCount(), 1);
    const krCarDent& dent = car.Looks().Dents()[0];
    const float strength = 0.6f * car.Settings()->DeformTotal;
    EXPECT_NEAR(std::hypot(dent.push[0], dent.push[1], dent.push[2]), strength, 1e-5f);
    EXPECT_FLOAT_EQ(dent.push[2], strength);
    EXPECT_FLOAT_EQ(dent.rangeSquared, car.Settings()->DeformRangeSq);
    EXPECT_FLOAT_EQ(dent.inverseRangeSquared, 1.0f / car.Settings()->DeformRangeSq);

    // A harder hit at the same place deepens that dent.
    krCarInternals::Body(car).SetLinearVelocity({0.0f, 0.0f, -SpeedFor(90.0f), 0.0f});
    krContact harder = ChassisHit(car, wall, front);
    krSendMessage<krContact>(car, harder);
    EXPECT_EQ(car.Looks().DeformCount(), 1);
    EXPECT_NEAR(dent.push[2], 0.9f * car.Settings()->DeformTotal, 1e-5f);

    // With every drawn slot in use a new place changes nothing drawn.
    krCarInternals::Looks(car).deformCount = kCarDentCount - 1;
    krContact far = ChassisHit(car, wall, {50.0f, 5.0f, 50.0f, 0.0f});
    krSendMessage<krContact>(car, far);
    EXPECT_EQ(car.Looks().DeformCount(), kCarDentCount - 1);
}

TEST(CarContacts, ChassisFrictionFollowsTheNormal)
{
    DrivingRig rig;
    krNewCar& car = rig.AddCar({0.0f, 5.0f, 0.0f, 0.0f});
    krBoxGeometry wall{krVertex{1.0f, 1.0f, 1.0f, 0.0f}};
    wall.SetCategoryBits(0x4);
    krContact side = ChassisHit(car, wall, {0.0f, 5.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(car, side);
    EXPECT_FLOAT_EQ(side.mu, car.Settings()->ContactFriction);
    EXPECT_FLOAT_EQ(side.softErp, car.Settings()->ContactERP);
    // Pushed up from below, the chassis slides.
    krContact below = ChassisHit(car, wall, {0.0f, 5.0f, 0.0f, 0.0f});
    below.normal = kUp;
    krSendMessage<krContact>(car, below);
    EXPECT_EQ(below.mu, 0.0f);
    // A wheel sphere of another car never makes a joint with the chassis.
    krNewCar& other = rig.AddCar({10.0f, 5.0f, 0.0f, 0.0f});
    krContact sphere = ChassisHit(car, *other.Wheels()[0].sphere, {0.0f, 5.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(car, sphere);
    EXPECT_FALSE(sphere.createJoint);
}
