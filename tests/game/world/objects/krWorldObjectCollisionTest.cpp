/*
 * Tests how world objects and collision objects answer collision messages from wheels and from
 * other bodies. Collide sends a krCollision message whose accept flag starts true and returns the
 * flag afterwards, so false means the object refused the contact. FakeCar stands in for a car: its
 * two sphere wheels name it as their receiver, and it records whatever surface or slowdown an
 * object applies, so each test reads the outcome straight from its fields.
 */
#include "engine/physics/world/krShapeGeometries.h"
#include "game/world/objects/krCollisionObject.h"
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// What the world objects reach of a car: its class id and its wheels.
class FakeCar : public krMessageReceiver, public krCarWheelSurfaces
{
    // Registered under the car's class name, so the objects see it as a car.
    KR_CLASS_AS(FakeCar, krMessageReceiver, "krNewCar", u"krNewCar")
public:
    FakeCar()
    {
        // Each wheel names this car as its receiver, so a collision with a wheel can lead back to
        // the car.
        for (krSphereGeometry& wheel : wheels)
            wheel.receiver = this;
    }
    // Stores the surface and smoke index only when the geometry is one of its own wheels, and
    // returns false for any other geometry.
    bool ApplyWheelSurface(const krGeometry* geometry, const krWheelSurface& surface,
                           int32_t smokeIndex) override
    {
        for (size_t i = 0; i < 2; ++i)
            if (geometry == &wheels[i])
            {
                surfaces[i] = surface;
                tireSmokeIndex = smokeIndex;
                return true;
            }
        return false;
    }
    // Slowdown goes to both wheels at once, unlike a surface.
    void ApplyWheelSlowdown(float slowdown, float threshold) override
    {
        for (krWheelSurface& surface : surfaces)
        {
            surface.slowdown = slowdown;
            surface.slowdownThreshold = threshold;
        }
    }

    krSphereGeometry wheels[2] = {krSphereGeometry(1.0f), krSphereGeometry(1.0f)};
    // Default-constructed; the tests expect an untouched wheel to read friction0 as 1.
    krWheelSurface surfaces[2];
    int32_t tireSmokeIndex = 0;
};

bool Collide(krMessageReceiver& object, krGeometry& other)
{
    krCollisionData collision{nullptr, &other, true};
    object.HandleMessage(krCollision::ClassId, &collision, int32_t(sizeof(collision)), 0, 0);
    return collision.accept;
}

// Surface values shared by the tests; the threshold of 100 is expected to read back as 27.
const krPropertyTable kSurface = ObjectParameters({{u"SurfFriction0", u"0.5"},
                                                   {u"SurfFriction1", u"0.25"},
                                                   {u"SurfSlowdown", u"3"},
                                                   {u"SurfBumpiness", u"0.5"},
                                                   {u"SurfSlowdownTreshold", u"100"},
                                                   {u"TireSmokeIndex", u"4"}});

TEST(krWorldObjectCollision, AHardObjectGivesTheTouchingWheelItsSurface)
{
    WorldObjectRig rig;
    krWorldObject* road = rig.Place(0.0f, kSurface);
    FakeCar car;
    EXPECT_TRUE(Collide(*road, car.wheels[1]));
    EXPECT_EQ(car.surfaces[0].friction0, 1.0f) << "the other wheel keeps its values";
    const krWheelSurface& touched = car.surfaces[1];
    EXPECT_EQ(touched.friction0, 0.5f);
    EXPECT_EQ(touched.friction1, 0.25f);
    EXPECT_EQ(touched.slowdown, 3.0f);
    EXPECT_EQ(touched.bumpiness, 0.5f);
    EXPECT_EQ(touched.slowdownThreshold, 27.0f);
    EXPECT_EQ(car.tireSmokeIndex, 4);

    // A body that is not a car keeps the contact and changes nothing.
    krSphereGeometry rock(1.0f);
    // A geometry with no receiver keeps the contact and nothing changes.
    EXPECT_TRUE(Collide(*road, rock));
    krMessageReceiver* other = road;
    // A receiver that is not a car, here the road itself, is treated the same way.
    rock.receiver = other;
    EXPECT_TRUE(Collide(*road, rock));
}

TEST(krWorldObjectCollision, ASoftObjectSlowsEveryWheelAndRefusesEveryContact)
{
    WorldObjectRig rig;
    krPropertyTable soft = kSurface;
    soft.Set(krString(u"SoftCollision"), krString(u"1"));
    krWorldObject* bush = rig.Place(0.0f, soft);
    FakeCar car;
    // The soft object refuses even a wheel contact, yet slows both wheels with its slowdown and
    // threshold and leaves friction as it was.
    EXPECT_FALSE(Collide(*bush, car.wheels[0]));
    for (const krWheelSurface& surface : car.surfaces)
    {
        EXPECT_EQ(surface.slowdown, 3.0f);
        EXPECT_EQ(surface.slowdownThreshold, 27.0f);
        EXPECT_EQ(surface.friction0, 1.0f);
    }
    krSphereGeometry rock(1.0f);
    EXPECT_FALSE(Collide(*bush, rock));
}

TEST(krWorldObjectCollision, HiddenObjectsRefuseAndCollisionObjectsIgnoreEveryContact)
{
    WorldObjectRig rig;
    krPropertyTable hidden = kSurface;
    hidden.Set(krString(u"Lua:OnEnabled"), krString(u"Open"));
    krWorldObject* closed = rig.Place(0.0f, hidden);
    FakeCar car;
    // Lua:OnEnabled hides the object, and a hidden object refuses the contact without touching the
    // wheel.
    EXPECT_FALSE(Collide(*closed, car.wheels[0]));
    EXPECT_EQ(car.surfaces[0].friction0, 1.0f);

    auto wallOwned = std::make_unique<krCollisionObject>();
    auto* wall = wallOwned.get();
    wall->ReadParameters(kSurface);
    rig.scene.AddEntity(std::move(wallOwned));
    EXPECT_EQ(wall->surfFriction0, 0.5f);
    // The collision object read surfFriction0, yet it keeps the contact without giving the wheel a
    // surface.
    EXPECT_TRUE(Collide(*wall, car.wheels[0]));
    EXPECT_EQ(car.surfaces[0].friction0, 1.0f);
    EXPECT_EQ(wall->HandlesMessage(krVisTest::ClassId), 0) << "never drawn";
    EXPECT_FALSE(wall->IsKindOf(krWorldObject::ClassId));
    // The wall class id is the hash of its name.
    EXPECT_EQ(krCollisionWall::ClassId, ComputeClassId("krCollisionWall"));
}

} // namespace
