// The sphere force field: its geometry and masks, both force models with their
// worked numbers, the one-shot push, the damage it sends and spares, bodies
// gone between the pass and the update, and hostile settings.
#include "game/fx/fields/krForceField.h"
#include "tests/game/fx/fields/krFieldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Reads the force gathered on the target's body; it adds up across steps, so a second step shows
// double.
krVertex GatheredForce(const FieldBody& target)
{
    return target.body.GetForce();
}
} // namespace

TEST(ForceField, GeometryMasksAndCloneFollowTheSettings)
{
    // One element sets every parsed setting, so each can be checked on both the original and its
    // clone.
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MaxRadius="5" MinRadius="1" TTL="3" WorldCollision="1" Impulse="1" New="1" CanHitOwner="1"
            WorldSpaceBlend="0.5"><AbsForce x="1" z="3"/><RelForce y="2"/><PosOffset x="4"/><Damage Amount="7"/></ForceField>)");
    krSphereGeometry& sphere = field->GetSphere();
    EXPECT_EQ(sphere.GetCategoryBits(), 0x40u);
    // With WorldCollision="1" the mask is 0x20205; the WorldCollision="0" field below gets
    // 0x20204, differing only in the lowest bit.
    EXPECT_EQ(sphere.GetCollideBits(), 0x20205u);
    EXPECT_TRUE(sphere.HasFlag(krGeometry::Query));
    EXPECT_EQ(sphere.receiver, field.get());
    // Before the field enters a scene the radius is 1; scene entry below makes it MaxRadius 5.
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 1.0f);
    // Clone returns a base pointer to a new object; the unique_ptr owns it so it is freed at the
    // end of the test.
    std::unique_ptr<krForceField> copy(static_cast<krForceField*>(field->Clone()));
    EXPECT_EQ(copy->GetSphere().GetCollideBits(), 0x20205u);
    // The copy's sphere reports to the copy, not to the original, so contacts on it reach the
    // right field.
    EXPECT_EQ(copy->GetSphere().receiver, copy.get());
    EXPECT_FLOAT_EQ(copy->settings.maxRadius, 5.0f);
    EXPECT_FLOAT_EQ(copy->settings.minRadius, 1.0f);
    EXPECT_FLOAT_EQ(copy->settings.timeToLive, 3.0f);
    EXPECT_FLOAT_EQ(copy->settings.absForce.z, 3.0f);
    EXPECT_FLOAT_EQ(copy->settings.relForce.y, 2.0f);
    EXPECT_FLOAT_EQ(copy->settings.posOffset.x, 4.0f);
    EXPECT_FLOAT_EQ(copy->damageAmount, 7.0f);
    // New="1" shows up as fadingModel.
    EXPECT_TRUE(copy->settings.impulse && copy->fadingModel && copy->canHitOwner);
    EXPECT_FLOAT_EQ(copy->settings.worldSpaceBlend, 0.5f);
    EXPECT_EQ(copy->GetOwnerId(), 0);

    auto plain = FieldRig::Read<krForceField>(R"(<ForceField WorldCollision="0"/>)");
    EXPECT_EQ(plain->GetSphere().GetCollideBits(), 0x20204u);
    // Radii that the element leaves out.
    EXPECT_FLOAT_EQ(plain->settings.minRadius, 0.0f);
    // Without MaxRadius the setting is 1.
    EXPECT_FLOAT_EQ(plain->settings.maxRadius, 1.0f);

    // Scene entry sizes the sphere and puts it into the world; leaving takes it out.
    FieldRig rig;
    // The scene owns the field after release; it is found again by class to get a pointer.
    rig.scene.AddEntity(field.release());
    auto* inScene = static_cast<krForceField*>(rig.scene.FindEntityOfClass(krForceField::ClassId));
    ASSERT_NE(inScene, nullptr);
    EXPECT_FLOAT_EQ(inScene->GetSphere().GetRadius(), 5.0f);
    EXPECT_EQ(inScene->GetSphere().world, &rig.owner.world);
    FieldRig::Place(*inScene, {10.0f, 0.0f, 0.0f, 0.0f});
    // Placed at x = 10, with PosOffset x = 4, the sphere sits at 14.
    EXPECT_FLOAT_EQ(inScene->GetSphere().GetPosition().x, 14.0f);
}

TEST(ForceField, FirstModelPushesByFalloffAndMass)
{
    FieldRig rig;
    // RelForce has y and z parts, yet a target straight along x gets only an x force below.
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MinRadius="2" MaxRadius="10"><RelForce x="3000" y="3000" z="3000"/></ForceField>)");
    FieldBody target(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f});
    // The contact is at 6 on x, halfway between MinRadius 2 and MaxRadius 10.
    krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {6.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    // The field only gathers contacts: it asks for no joint and no further offers of the pair.
    EXPECT_FALSE(touch.createJoint);
    EXPECT_FALSE(touch.keepOffering);
    FieldRig::Step(*field, 0.1f);
    // About half the RelForce of 3000, at the halfway distance.
    EXPECT_NEAR(GatheredForce(target).x, 1499.9972f, 2e-3f);
    EXPECT_NEAR(GatheredForce(target).y, 0.0f, 1e-4f);
    // Pushed every step without a damage message.
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.1f);
    // The body's force is not cleared between steps here, so a second push doubles it.
    EXPECT_NEAR(GatheredForce(target).x, 2.0f * 1499.9972f, 4e-3f);
    // With no Damage element, no damage message is sent.
    EXPECT_TRUE(target.target.taken.empty());
}

TEST(ForceField, SecondModelFadesOverTheLifeAndSpreadsTheDamage)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MinRadius="2" MaxRadius="10" TTL="2" New="1"><RelForce x="1000"/><AbsForce y="100"/>
            <Damage Amount="40"/></ForceField>)");
    FieldRig::SetOwner(*field, u"12");
    FieldBody target(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f}, 3000.0f);
    krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {6.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.5f);
    EXPECT_NEAR(GatheredForce(target).x, 187.49965f, 1e-3f);
    // 75 is three quarters of AbsForce 100, with 0.5 of the TTL of 2 gone.
    EXPECT_NEAR(GatheredForce(target).y, 75.0f, 1e-4f);
    ASSERT_EQ(target.target.taken.size(), 1u);
    // The Damage amount of 40 is spread over the life: 40 × 0.5 / 2 = 10 for this step, sent as
    // from owner 12.
    EXPECT_FLOAT_EQ(target.target.taken[0].amount, 10.0f);
    EXPECT_EQ(target.target.taken[0].source, 12);
    // A body pushed harder than the field already is not pushed further.
    target.body.AddForce({0.0f, 1e6f, 0.0f, 0.0f});
    const krVertex held = GatheredForce(target);
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.5f);
    EXPECT_FLOAT_EQ(GatheredForce(target).x, held.x);
    // The push is held back, but this step's damage share is still sent.
    EXPECT_EQ(target.target.taken.size(), 2u);
}

TEST(ForceField, ImpulsePushesAndDamagesEachBodyOnceThenVetoesIt)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MaxRadius="10" Impulse="1"><AbsForce y="1500"/><Damage Amount="25"/></ForceField>)");
    FieldRig::SetOwner(*field, u"3");
    FieldBody target(rig.owner.world, {1.0f, 0.0f, 0.0f, 0.0f});
    krCollisionData pair{&field->GetSphere(), &target.box, true};
    krSendMessage<krCollision>(*field, pair);
    // The impulse field accepts a body it has not hit yet.
    EXPECT_TRUE(pair.accept);
    // Several contacts of one body in a pass make one push from their mean.
    for (float x : {0.0f, 2.0f, 4.0f})
    {
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {x, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
    }
    // The three contacts belong to one body, so they make one record with a count of 3.
    ASSERT_EQ(field->GetContacts().size(), 1u);
    EXPECT_EQ(field->GetContacts()[0].count, 3);
    FieldRig::Step(*field, 0.1f);
    // The mean contact is at x = 2, a fifth of the way to MaxRadius 10, and the push is 0.8 of
    // AbsForce 1500.
    EXPECT_NEAR(GatheredForce(target).y, 0.8f * 1500.0f, 1e-2f);
    ASSERT_EQ(target.target.taken.size(), 1u);
    // The impulse sends the whole Damage amount at once.
    EXPECT_FLOAT_EQ(target.target.taken[0].amount, 25.0f);
    EXPECT_EQ(target.target.taken[0].source, 3);
    pair.accept = true;
    krSendMessage<krCollision>(*field, pair);
    // Once hit, the same body's pair is refused, and the hit count stays at 1.
    EXPECT_FALSE(pair.accept);
    EXPECT_EQ(field->GetHitCount(), 1u);
}

TEST(ForceField, BodilessTouchesAreDestroyedExceptOwnerCarsAndUnrecordedCategories)
{
    FieldRig rig;
    // No Damage element is set, yet bodiless touches still get damage below.
    auto field = FieldRig::Read<krForceField>(R"(<ForceField MaxRadius="10"/>)");
    FieldRig::SetOwner(*field, u"77");
    struct Case
    {
        const char* what;
        bool car;
        int32_t entityId;
        uint32_t category;
        bool canHitOwner;
        size_t damages;
    } cases[] = {
        {"object", false, 5, 0x4, false, 1},
        {"owner", false, 77, 0x4, false, 0},
        {"owner hit allowed", false, 77, 0x4, true, 1},
        {"car", true, 5, 0x4, false, 0},
        {"unrecorded category", false, 5, 0x804, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<FieldTarget> target =
            c.car ? std::make_unique<FieldCar>() : std::make_unique<FieldTarget>();
        target->SetEntityId(c.entityId);
        // The wall has a receiver but no body.
        krSphereGeometry wall(1.0f);
        wall.receiver = target.get();
        wall.SetCategoryBits(c.category);
        // One field serves every case, so canHitOwner is set afresh for each.
        field->canHitOwner = c.canHitOwner;
        krContact touch = FieldRig::Touch(field->GetSphere(), wall, {1.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
        EXPECT_FALSE(touch.createJoint);
        // The object and the allowed owner get one message; the spared owner, the car and the
        // unrecorded category get none.
        ASSERT_EQ(target->taken.size(), c.damages);
        if (c.damages == 0) continue;
        const krDamageMessageData& damage = target->taken[0];
        EXPECT_EQ(damage.source, 77);
        // The destroying damage is 1e7, whatever the field's own Damage is.
        EXPECT_FLOAT_EQ(damage.amount, 1e7f);
        EXPECT_EQ(damage.kind, 1);
        EXPECT_EQ(damage.unconditional, 0);
        EXPECT_EQ(damage.reserved, -1);
        EXPECT_FLOAT_EQ(damage.contact.mu, 100.0f);
        EXPECT_FLOAT_EQ(damage.contact.mu2, 100.0f);
    }
    // The owner's pairs are refused unless the field may hit it.
    FieldTarget owner;
    owner.SetEntityId(77);
    krSphereGeometry ownerSphere(1.0f);
    ownerSphere.receiver = &owner;
    field->canHitOwner = false;
    krCollisionData pair{&field->GetSphere(), &ownerSphere, true};
    krSendMessage<krCollision>(*field, pair);
    EXPECT_FALSE(pair.accept);
}

TEST(ForceField, BodiesGoneSinceThePassAreSkippedAndTheirSuccessorsNotVetoed)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MaxRadius="10" Impulse="1"><AbsForce y="10"/></ForceField>)");
    // Without an owner, receivers of entity id 0 count as the owner.
    FieldRig::SetOwner(*field, u"9");
    // The body is on the heap so it can be destroyed between a recorded contact and the step.
    auto gone = std::make_unique<FieldBody>(rig.owner.world, krVertex{1.0f, 0.0f, 0.0f, 0.0f});
    krContact touch = FieldRig::Touch(field->GetSphere(), gone->box, {1.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.1f);
    // The first step pushes the body and counts one hit.
    EXPECT_EQ(field->GetHitCount(), 1u);
    krSendMessage<krContact>(*field, touch);
    // The body goes after its contact is recorded, so the step below has to skip that record.
    gone.reset();
    FieldRig::Step(*field, 0.1f);
    // The new body may take the old one's place, yet its pair is accepted: the veto of the gone
    // body does not carry over.
    auto next = std::make_unique<FieldBody>(rig.owner.world, krVertex{1.0f, 0.0f, 0.0f, 0.0f});
    krCollisionData pair{&field->GetSphere(), &next->box, true};
    krSendMessage<krCollision>(*field, pair);
    EXPECT_TRUE(pair.accept);
}

TEST(ForceField, HostileSettingsGiveFiniteForcesAndAUsableSphere)
{
    struct Case
    {
        const char* text;
        float radius;
        bool pushes;
        // Damage messages: "nan" leaves the amount at 0, which is still sent.
        size_t damages;
    } cases[] = {
        {R"(<ForceField MaxRadius="0"><AbsForce y="10"/></ForceField>)", 1e-3f, true, 0},
        {R"(<ForceField MaxRadius="-1"><AbsForce y="10"/></ForceField>)", 1e-3f, true, 0},
        {R"(<ForceField MaxRadius="nan"><AbsForce y="10"/></ForceField>)", 1.0f, true, 0},
        {R"(<ForceField MaxRadius="1e30"><AbsForce y="10"/></ForceField>)", 1e30f, true, 0},
        {R"(<ForceField MaxRadius="10" TTL="0"><AbsForce y="10"/></ForceField>)", 10.0f, false, 0},
        {R"(<ForceField MaxRadius="10" TTL="-1"><AbsForce y="10"/></ForceField>)", 10.0f, false, 0},
        {R"(<ForceField MaxRadius="10"><RelForce x="inf"/><AbsForce y="10"/></ForceField>)", 10.0f, true, 0},
        {R"(<ForceField MaxRadius="10" Impulse="1"><AbsForce y="10"/><Damage Amount="nan"/></ForceField>)",
         10.0f, true, 1},
    };
    // Radii of 0 and -1 become 1e-3, NaN becomes 1 and 1e30 stays; a TTL of 0 or -1 gives no push;
    // an infinite RelForce still yields a finite force.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        FieldRig rig;
        // Scene entry is what sizes the sphere, so the radius is read after it.
        rig.scene.AddEntity(FieldRig::Read<krForceField>(c.text).release());
        auto* field = static_cast<krForceField*>(rig.scene.FindEntityOfClass(krForceField::ClassId));
        ASSERT_NE(field, nullptr);
        EXPECT_FLOAT_EQ(field->GetSphere().GetRadius(), c.radius);
        FieldBody target(rig.owner.world, {0.0f, 0.0f, 0.0f, 0.0f});
        // At the exact centre the direction is 0 and only AbsForce acts.
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {0.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
        FieldRig::Step(*field, 0.1f);
        const krVertex force = target.body.GetForce();
        EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
        // A push shows up as a positive y force from AbsForce 10.
        EXPECT_EQ(force.y > 0.0f, c.pushes);
        EXPECT_EQ(target.target.taken.size(), c.damages);
        rig.scene.DeleteEntity(field, false);
    }
}

TEST(ForceField, TenThousandContactsOfOneBodyMakeOneRecord)
{
    FieldRig rig;
    auto field =
        FieldRig::Read<krForceField>(R"(<ForceField MaxRadius="10"><AbsForce y="1500"/></ForceField>)");
    FieldBody target(rig.owner.world, {0.0f, 0.0f, 0.0f, 0.0f});
    // Every contact is at the same point, the body's centre.
    for (int32_t i = 0; i < 10000; ++i)
    {
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {0.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
    }
    ASSERT_EQ(field->GetContacts().size(), 1u);
    // All 10000 contacts are counted in one record.
    EXPECT_EQ(field->GetContacts()[0].count, 10000);
    FieldRig::Step(*field, 0.1f);
    // The body gets a single push of AbsForce 1500, not one per contact.
    EXPECT_FLOAT_EQ(target.body.GetForce().y, 1500.0f);
    // The step empties the records for the next pass.
    EXPECT_TRUE(field->GetContacts().empty());
}
