// The box force field: its masks and size, pushes contact by contact with the
// falloff from the centre, its countdown, and the damage it sends in its own
// name to everything bodiless but its owner.
#include "game/forcefields/krForceField_Box.h"
#include "tests/game/forcefields/krFieldRig.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ForceFieldBox, MasksAndSizeFollowTheElement)
{
    // Without Size or WorldCollision the box keeps category 0x40, collides with 0x204, is a query
    // shape and has a half extent of 1 on y; MaxRadius does not size it.
    auto plain = FieldRig::Read<krForceField_Box>(R"(<ForceField_Box MaxRadius="3"/>)");
    EXPECT_EQ(plain->GetBox().GetCategoryBits(), 0x40u);
    EXPECT_EQ(plain->GetBox().GetCollideBits(), 0x204u);
    EXPECT_TRUE(plain->GetBox().HasFlag(krGeometry::Query));
    EXPECT_FLOAT_EQ(plain->GetBox().GetHalfExtents().y, 1.0f);
    auto sized = FieldRig::Read<krForceField_Box>(
        R"(<ForceField_Box WorldCollision="1" TTL="4"><Size x="3"/><AbsForce z="2"/></ForceField_Box>)");
    // The clone is checked alongside the original, so Clone must carry both the box and the
    // settings.
    std::unique_ptr<krForceField_Box> copy(static_cast<krForceField_Box*>(sized->Clone().release()));
    for (krForceField_Box* box : {sized.get(), copy.get()})
    {
        // WorldCollision adds bit 0x1 to the collide mask. Size's x becomes the half extent, and
        // its missing y and z stay 0.
        EXPECT_EQ(box->GetBox().GetCollideBits(), 0x205u);
        const krVertex half = box->GetBox().GetHalfExtents();
        EXPECT_FLOAT_EQ(half.x, 3.0f);
        EXPECT_FLOAT_EQ(half.y, 0.0f);
        EXPECT_FLOAT_EQ(half.z, 0.0f);
        EXPECT_FLOAT_EQ(box->settings.timeToLive, 4.0f);
        EXPECT_FLOAT_EQ(box->settings.absForce.z, 2.0f);
    }
}

TEST(ForceFieldBox, EachContactPointPushesWithItsOwnDirectionAndFalloff)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField_Box>(
        R"(<ForceField_Box MinRadius="2" MaxRadius="10" TTL="0.25" Impulse="1"><Size x="20" y="20" z="20"/>
            <RelForce x="3000" y="3000" z="3000"/><Damage Amount="9"/></ForceField_Box>)");
    FieldRig::SetOwner(*field, u"4");
    FieldBody target(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f});
    // The exact centre pushes along −z; (6, 0, 0) at half strength along x;
    // beyond MaxRadius inside the box nothing.
    for (const krVertex at : {krVertex{0.0f, 0.0f, 0.0f, 0.0f}, krVertex{6.0f, 0.0f, 0.0f, 0.0f},
                              krVertex{0.0f, 15.0f, 0.0f, 0.0f}})
    {
        // Each point is its own contact. The field clears createJoint so no joint is made, and it
        // keeps every point until the step.
        krContact touch = FieldRig::Touch(field->GetBox(), target.box, at);
        krSendMessage<krContact>(*field, touch);
        EXPECT_FALSE(touch.createJoint);
    }
    EXPECT_EQ(field->GetContacts().size(), 3u);
    // The step sums the kept points. The point at 6, halfway from MinRadius 2 to MaxRadius 10,
    // gives half of 3000, which is x 1500. The centre gives -3000 on z, and the point at 15 gives
    // nothing.
    FieldRig::Step(*field, 0.1f);
    const krVertex force = target.body.GetForce();
    EXPECT_NEAR(force.x, 1500.0f, 1e-2f);
    EXPECT_NEAR(force.y, 0.0f, 1e-4f);
    EXPECT_NEAR(force.z, -3000.0f, 1e-2f);
    // Bodies are never damaged; the pushed body's pairs are refused from now on.
    EXPECT_TRUE(target.target.taken.empty());
    krCollisionData pair{&field->GetBox(), &target.box, true};
    krSendMessage<krCollision>(*field, pair);
    EXPECT_FALSE(pair.accept);
    // The countdown: spent after 0.25 s, and spent fields push nothing.
    FieldBody late(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f});
    late.target.SetEntityId(8);
    // After this step 0.2 s have passed, so the late touch is still taken in; the next step brings
    // it to 0.3, past the TTL of 0.25, and late gets no push.
    FieldRig::Step(*field, 0.1f);
    krContact touch = FieldRig::Touch(field->GetBox(), late.box, {6.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.1f);
    EXPECT_FLOAT_EQ(late.body.GetForce().x, 0.0f);
}

TEST(ForceFieldBox, BodilessTouchesAreDestroyedInTheFieldsNameExceptTheOwner)
{
    FieldRig rig;
    // The scene takes ownership of the field; it is found again by class to get a pointer and its
    // entity id, and deleted at the end.
    rig.scene.AddEntity(FieldRig::Read<krForceField_Box>(R"(<ForceField_Box/>)"));
    auto* field = static_cast<krForceField_Box*>(rig.scene.FindEntityOfClass(krForceField_Box::ClassId));
    FieldRig::SetOwner(*field, u"77");
    FieldCar car;
    car.SetEntityId(5);
    FieldTarget owner;
    owner.SetEntityId(77);
    for (FieldTarget* target : {static_cast<FieldTarget*>(&car), &owner})
    {
        // Each receiver touches the field through a sphere that has no body.
        krSphereGeometry wall(1.0f);
        wall.receiver = target;
        krContact touch = FieldRig::Touch(field->GetBox(), wall, {0.5f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
        krCollisionData pair{&field->GetBox(), &wall, true};
        krSendMessage<krCollision>(*field, pair);
        // The car's pair is accepted and the owner's pair is refused.
        EXPECT_EQ(pair.accept, target != &owner);
    }
    ASSERT_EQ(car.taken.size(), 1u);
    EXPECT_EQ(car.taken[0].source, field->GetEntityId());
    // Without a Damage element the field still sends 1e7 of kind 1, with itself as the source.
    EXPECT_FLOAT_EQ(car.taken[0].amount, 1e7f);
    EXPECT_EQ(car.taken[0].kind, 1);
    EXPECT_TRUE(owner.taken.empty());
    rig.scene.DeleteEntity(field, false);
}
