// The sphere force field: its geometry and masks, both force models with their
// worked numbers, the one-shot push, the damage it sends and spares, bodies
// gone between the pass and the update, and hostile settings.
#include "game/forcefields/krForceField.h"
#include "tests/game/forcefields/krFieldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Reads the force the body has gathered so far; the first-model test expects a second push to
// double it, so gathered forces add up across steps here.
krVertex GatheredForce(const FieldBody& target)
{
    return target.body.GetForce();
}
} // namespace

TEST(ForceField, GeometryMasksAndCloneFollowTheSettings)
{
    // One element sets every option, so the sphere's bits and each copied setting below can be
    // checked against it.
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MaxRadius="5" MinRadius="1" TTL="3" WorldCollision="1" Impulse="1" New="1" CanHitOwner="1"
            WorldSpaceBlend="0.5"><AbsForce x="1" z="3"/><RelForce y="2"/><PosOffset x="4"/><Damage Amount="7"/></ForceField>)");
    krSphereGeometry& sphere = field->GetSphere();
    // The sphere takes category 0x40, is marked as a query geometry, and reports to the field
    // itself.
    EXPECT_EQ(sphere.GetCategoryBits(), 0x40u);
    // With WorldCollision="1" the collide mask carries bit 0x1; the plain field below, with
    // WorldCollision="0", reads 0x20204, the same mask without that bit.
    EXPECT_EQ(sphere.GetCollideBits(), 0x20205u);
    EXPECT_TRUE(sphere.HasFlag(krGeometry::Query));
    EXPECT_EQ(sphere.receiver, field.get());
    // Before the field enters a scene the radius reads 1, not MaxRadius 5; sizing waits for scene
    // entry.
    EXPECT_FLOAT_EQ(sphere.GetRadius(), 1.0f);
    // Clone returns the base type, so it is cast back; the copy must own its own sphere whose
    // receiver is the copy, or the copy's contacts would reach the source field.
    std::unique_ptr<krForceField> copy(static_cast<krForceField*>(field->Clone().release()));
    EXPECT_EQ(copy->GetSphere().GetCollideBits(), 0x20205u);
    EXPECT_EQ(copy->GetSphere().receiver, copy.get());
    EXPECT_FLOAT_EQ(copy->settings.maxRadius, 5.0f);
    EXPECT_FLOAT_EQ(copy->settings.minRadius, 1.0f);
    EXPECT_FLOAT_EQ(copy->settings.timeToLive, 3.0f);
    EXPECT_FLOAT_EQ(copy->settings.absForce.z, 3.0f);
    EXPECT_FLOAT_EQ(copy->settings.relForce.y, 2.0f);
    EXPECT_FLOAT_EQ(copy->settings.posOffset.x, 4.0f);
    EXPECT_FLOAT_EQ(copy->damageAmount, 7.0f);
    // New="1" shows up as the fading model flag.
    EXPECT_TRUE(copy->settings.impulse && copy->fadingModel && copy->canHitOwner);
    EXPECT_FLOAT_EQ(copy->settings.worldSpaceBlend, 0.5f);
    // Reading the element sets no owner; the id stays 0 until SetOwner.
    EXPECT_EQ(copy->GetOwnerId(), 0);

    auto plain = FieldRig::Read<krForceField>(R"(<ForceField WorldCollision="0"/>)");
    EXPECT_EQ(plain->GetSphere().GetCollideBits(), 0x20204u);
    // Radii that the element leaves out.
    EXPECT_FLOAT_EQ(plain->settings.minRadius, 0.0f);
    EXPECT_FLOAT_EQ(plain->settings.maxRadius, 1.0f);

    // Scene entry sizes the sphere and puts it into the world; leaving takes it out.
    FieldRig rig;
    rig.scene.AddEntity(std::move(field));
    auto* inScene = static_cast<krForceField*>(rig.scene.FindEntityOfClass(krForceField::ClassId));
    ASSERT_NE(inScene, nullptr);
    // Scene entry sets the radius to MaxRadius 5 and binds the sphere to the owner's world.
    EXPECT_FLOAT_EQ(inScene->GetSphere().GetRadius(), 5.0f);
    EXPECT_EQ(inScene->GetSphere().world, &rig.owner.world);
    FieldRig::Place(*inScene, {10.0f, 0.0f, 0.0f, 0.0f});
    // The sphere sits at the placed point plus PosOffset: 10 + 4 = 14 on x.
    EXPECT_FLOAT_EQ(inScene->GetSphere().GetPosition().x, 14.0f);
}

TEST(ForceField, FirstModelPushesByFalloffAndMass)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MinRadius="2" MaxRadius="10"><RelForce x="3000" y="3000" z="3000"/></ForceField>)");
    // The body and its touch sit at x 6, halfway between MinRadius 2 and MaxRadius 10.
    FieldBody target(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f});
    krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {6.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    // The field asks for no joint and does not keep offering the pair, so the physics gets no
    // contact from it.
    EXPECT_FALSE(touch.createJoint);
    EXPECT_FALSE(touch.keepOffering);
    // The push is applied on Step, not when the contact message arrives.
    FieldRig::Step(*field, 0.1f);
    // The expected x of about 1500 is half of RelForce 3000, as (10 − 6) / (10 − 2) = 0.5; y stays
    // near 0 because the offset from the centre lies along x only.
    EXPECT_NEAR(GatheredForce(target).x, 1499.9972f, 2e-3f);
    EXPECT_NEAR(GatheredForce(target).y, 0.0f, 1e-4f);
    // Pushed every step without a damage message.
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.1f);
    // Forces gathered on the body add up, so the second push doubles the total.
    EXPECT_NEAR(GatheredForce(target).x, 2.0f * 1499.9972f, 4e-3f);
    // Without a Damage element no damage message is sent.
    EXPECT_TRUE(target.target.taken.empty());
}

TEST(ForceField, SecondModelFadesOverTheLifeAndSpreadsTheDamage)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MinRadius="2" MaxRadius="10" TTL="2" New="1"><RelForce x="1000"/><AbsForce y="100"/>
            <Damage Amount="40"/></ForceField>)");
    // Damage messages carry the owner's id, here 12, as their source.
    FieldRig::SetOwner(*field, u"12");
    FieldBody target(rig.owner.world, {6.0f, 0.0f, 0.0f, 0.0f}, 3000.0f);
    krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {6.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    // The step covers a quarter of the 2-second life.
    FieldRig::Step(*field, 0.5f);
    // The x expectation equals 1000 × 0.5 × 0.75 × 0.5 = 187.5, and y expects 75 = 100 × 0.75,
    // where 0.75 is the share of the 2-second life left after 0.5 s.
    EXPECT_NEAR(GatheredForce(target).x, 187.49965f, 1e-3f);
    EXPECT_NEAR(GatheredForce(target).y, 75.0f, 1e-4f);
    ASSERT_EQ(target.target.taken.size(), 1u);
    // The 40 damage is spread over the life: 40 × 0.5 / 2 = 10 in this step.
    EXPECT_FLOAT_EQ(target.target.taken[0].amount, 10.0f);
    EXPECT_EQ(target.target.taken[0].source, 12);
    // A body pushed harder than the field already is not pushed further.
    target.body.AddForce({0.0f, 1e6f, 0.0f, 0.0f});
    const krVertex held = GatheredForce(target);
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.5f);
    // The field adds nothing on x this time.
    EXPECT_FLOAT_EQ(GatheredForce(target).x, held.x);
    // Damage is still sent even though the push is held back.
    EXPECT_EQ(target.target.taken.size(), 2u);
}

TEST(ForceField, ImpulsePushesAndDamagesEachBodyOnceThenVetoesIt)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(
        R"(<ForceField MaxRadius="10" Impulse="1"><AbsForce y="1500"/><Damage Amount="25"/></ForceField>)");
    FieldRig::SetOwner(*field, u"3");
    FieldBody target(rig.owner.world, {1.0f, 0.0f, 0.0f, 0.0f});
    // The pair's accept flag starts true; the collision message can only turn it off.
    krCollisionData pair{&field->GetSphere(), &target.box, true};
    krSendMessage<krCollision>(*field, pair);
    // A body not yet hit is accepted.
    EXPECT_TRUE(pair.accept);
    // Several contacts of one body in a pass make one push from their mean.
    for (float x : {0.0f, 2.0f, 4.0f})
    {
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {x, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
    }
    // Three contacts of one body fold into a single record with a count of 3.
    ASSERT_EQ(field->GetContacts().size(), 1u);
    EXPECT_EQ(field->GetContacts()[0].count, 3);
    FieldRig::Step(*field, 0.1f);
    // The mean contact point is x 2, so with MinRadius 0 the falloff is (10 − 2) / 10 = 0.8 of
    // AbsForce 1500.
    EXPECT_NEAR(GatheredForce(target).y, 0.8f * 1500.0f, 1e-2f);
    ASSERT_EQ(target.target.taken.size(), 1u);
    // The impulse field sends its full Damage Amount at once, with no spread over time.
    EXPECT_FLOAT_EQ(target.target.taken[0].amount, 25.0f);
    EXPECT_EQ(target.target.taken[0].source, 3);
    // Reset before asking again, so a false result can only come from the field.
    pair.accept = true;
    krSendMessage<krCollision>(*field, pair);
    // Once hit, the body's pairs are refused, so the impulse reaches each body only once.
    EXPECT_FALSE(pair.accept);
    // The hit count holds the one body pushed.
    EXPECT_EQ(field->GetHitCount(), 1u);
}

TEST(ForceField, BodilessTouchesAreDestroyedExceptOwnerCarsAndUnrecordedCategories)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(R"(<ForceField MaxRadius="10"/>)");
    FieldRig::SetOwner(*field, u"77");
    // Each case sets the kind of receiver, its entity id, its category bits, whether the field may
    // hit its owner, and how many damage messages it should get.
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
        // A car receiver is spared: it gets no damage.
        std::unique_ptr<FieldTarget> target =
            c.car ? std::make_unique<FieldCar>() : std::make_unique<FieldTarget>();
        target->SetEntityId(c.entityId);
        // The touched geometry has no body; damage goes to its receiver during the contact
        // message, not on Step.
        krSphereGeometry wall(1.0f);
        wall.receiver = target.get();
        // 0x804 adds a bit beyond 0x4, and a category with it gets no damage.
        wall.SetCategoryBits(c.category);
        // The same field is reused across cases, so canHitOwner is set afresh each time.
        field->canHitOwner = c.canHitOwner;
        krContact touch = FieldRig::Touch(field->GetSphere(), wall, {1.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
        EXPECT_FALSE(touch.createJoint);
        // Damage arrives during the contact message itself, with no Step.
        ASSERT_EQ(target->taken.size(), c.damages);
        if (c.damages == 0) continue;
        const krDamageMessageData& damage = target->taken[0];
        EXPECT_EQ(damage.source, 77);
        // This field has no Damage element, yet bodiless geometry gets a fixed 1e7 with these
        // kind, flag and friction values.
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
    // The collision message refuses the owner's pair before any contact is made.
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
    // Held on the heap so the body can be destroyed between the pass and the update.
    auto gone = std::make_unique<FieldBody>(rig.owner.world, krVertex{1.0f, 0.0f, 0.0f, 0.0f});
    krContact touch = FieldRig::Touch(field->GetSphere(), gone->box, {1.0f, 0.0f, 0.0f, 0.0f});
    krSendMessage<krContact>(*field, touch);
    FieldRig::Step(*field, 0.1f);
    // The first step records the body as hit.
    EXPECT_EQ(field->GetHitCount(), 1u);
    // A contact of the body is gathered again, then the body is destroyed before the step that
    // would use it.
    krSendMessage<krContact>(*field, touch);
    gone.reset();
    // This step must skip the destroyed body's record instead of reaching into it.
    FieldRig::Step(*field, 0.1f);
    // A new body, which may reuse the freed address, must not be taken for the one already hit.
    auto next = std::make_unique<FieldBody>(rig.owner.world, krVertex{1.0f, 0.0f, 0.0f, 0.0f});
    krCollisionData pair{&field->GetSphere(), &next->box, true};
    krSendMessage<krCollision>(*field, pair);
    // It is accepted, so the destroyed body's hit entry does not carry over.
    EXPECT_TRUE(pair.accept);
}

TEST(ForceField, HostileSettingsGiveFiniteForcesAndAUsableSphere)
{
    // Each case gives the expected radius after scene entry, whether a positive y force results,
    // and the damage count.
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        FieldRig rig;
        // Each case enters a fresh rig's scene, so the sphere is sized from the hostile MaxRadius.
        rig.scene.AddEntity(FieldRig::Read<krForceField>(c.text));
        auto* field = static_cast<krForceField*>(rig.scene.FindEntityOfClass(krForceField::ClassId));
        ASSERT_NE(field, nullptr);
        // MaxRadius 0 and −1 give a radius of 1e-3, nan gives 1, and 1e30 is kept as it is.
        EXPECT_FLOAT_EQ(field->GetSphere().GetRadius(), c.radius);
        FieldBody target(rig.owner.world, {0.0f, 0.0f, 0.0f, 0.0f});
        // At the exact centre the direction is 0 and only AbsForce acts.
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {0.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
        FieldRig::Step(*field, 0.1f);
        const krVertex force = target.body.GetForce();
        // Every case, the inf RelForce one included, must leave all force components finite.
        EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
        // TTL 0 and −1 give no push; the others push up from AbsForce y 10.
        EXPECT_EQ(force.y > 0.0f, c.pushes);
        // Only the impulse case with a Damage element sends a message.
        EXPECT_EQ(target.target.taken.size(), c.damages);
        // The field is deleted while its rig still exists.
        rig.scene.DeleteEntity(field, false);
    }
}

TEST(ForceField, TenThousandContactsOfOneBodyMakeOneRecord)
{
    FieldRig rig;
    auto field =
        FieldRig::Read<krForceField>(R"(<ForceField MaxRadius="10"><AbsForce y="1500"/></ForceField>)");
    FieldBody target(rig.owner.world, {0.0f, 0.0f, 0.0f, 0.0f});
    // Ten thousand touches of the same body at the centre.
    for (int32_t i = 0; i < 10000; ++i)
    {
        krContact touch = FieldRig::Touch(field->GetSphere(), target.box, {0.0f, 0.0f, 0.0f, 0.0f});
        krSendMessage<krContact>(*field, touch);
    }
    ASSERT_EQ(field->GetContacts().size(), 1u);
    // They fold into one record carrying the full count.
    EXPECT_EQ(field->GetContacts()[0].count, 10000);
    FieldRig::Step(*field, 0.1f);
    // At the centre the falloff is 1, so the push is exactly AbsForce 1500.
    EXPECT_FLOAT_EQ(target.body.GetForce().y, 1500.0f);
    // The step empties the contact records, so each pass starts fresh.
    EXPECT_TRUE(field->GetContacts().empty());
}

namespace
{
// Bodies of different masses, scales and blend offsets, touched in an
// interleaved order (one of them at the field's exact centre), so that every
// step of the push shows in the low bits of the forces and torques.
struct ForceFieldBitsBody
{
    krVertex at;
    float mass;
    float forceScale;
    float blendOffset;
};
// Body 3 rests at the origin but touches at the field's centre, which Place moves off the origin.
constexpr ForceFieldBitsBody kForceFieldBitsBodies[] = {
    {{3.1f, 0.7f, -1.3f, 0.0f}, 1500.0f, 1.0f, 0.0f}, {{-5.3f, 2.2f, 0.4f, 0.0f}, 733.3f, 0.8f, 0.25f},
    {{0.2f, -6.9f, 1.7f, 0.0f}, 4211.0f, 1.7f, 1.0f}, {{0.0f, 0.0f, 0.0f, 0.0f}, 999.9f, 1.0f, -0.5f},
    {{7.7f, 7.7f, -0.3f, 0.0f}, 12.5f, 3.0f, 0.0f},
};
// Which body touches, in the pass's order, and where relative to the body.
constexpr int kForceFieldBitsOrder[] = {0, 1, 0, 2, 2, 3, 1, 4, 0, 4, 2};

// Builds the field, runs two passes with a step after each, and returns every body's force and
// torque read straight from the physics body.
std::vector<double> ForceFieldBits(const char* element, bool held)
{
    FieldRig rig;
    auto field = FieldRig::Read<krForceField>(element);
    // An off-origin centre, so offsets from the centre differ from the bodies' own positions.
    FieldRig::Place(*field, {0.5f, -0.25f, 0.125f, 0.0f});
    std::vector<std::unique_ptr<FieldBody>> bodies;
    for (const ForceFieldBitsBody& b : kForceFieldBitsBodies)
    {
        bodies.push_back(std::make_unique<FieldBody>(rig.owner.world, b.at, b.mass));
        bodies.back()->body.forceScale = b.forceScale;
        bodies.back()->body.blendOffset = b.blendOffset;
        // With held, each body starts with a force applied at its own point, so the field's pushes
        // meet a force already gathered.
        if (held) bodies.back()->body.AddForceAtPosition({b.mass, -2.0f, 0.5f, 0.0f}, b.at);
    }
    for (int step = 0; step < 2; ++step)
    {
        // shift restarts each step and grows by 0.37 per touch, moving the point along x, half as
        // far back on y, and 0.3 on z, so repeated touches of one body land at different points.
        float shift = 0.0f;
        for (const int i : kForceFieldBitsOrder)
        {
            // Body 3 touches at the centre.
            const krVertex at =
                i == 3 ? field->GetSphere().GetPosition()
                       : kForceFieldBitsBodies[i].at + krVertex{shift, -0.5f * shift, 0.3f, 0.0f};
            // The index into bodies matches the one into kForceFieldBitsBodies, since both follow
            // kForceFieldBitsOrder.
            krContact touch = FieldRig::Touch(field->GetSphere(), bodies[size_t(i)]->box, at);
            krSendMessage<krContact>(*field, touch);
            shift += 0.37f;
        }
        // Each step is a quarter second, so two steps take half a second of the fading model's
        // 3-second life.
        FieldRig::Step(*field, 0.25f);
    }
    std::vector<double> bits;
    for (const auto& b : bodies)
    {
        // Read through the physics API as dReal, so the values are compared at full precision.
        const dReal* force = dBodyGetForce(b->body.GetBodyHandle());
        const dReal* torque = dBodyGetTorque(b->body.GetBodyHandle());
        // Six values per body, force then torque, in body order.
        bits.insert(bits.end(), {force[0], force[1], force[2], torque[0], torque[1], torque[2]});
    }
    return bits;
}
} // namespace

TEST(ForceField, PushesStayTheSameToTheLastBit)
{
    // The first model with world-space blend, the impulse model, and the fading model.
    const char* const elements[] = {
        R"(<ForceField MinRadius="1" MaxRadius="9" WorldSpaceBlend="0.7"><RelForce x="3000" y="-700" z="1234.5"/>
            <AbsForce x="10" y="20" z="-5"/></ForceField>)",
        R"(<ForceField MinRadius="1" MaxRadius="9" Impulse="1"><RelForce x="3000" y="-700" z="1234.5"/>
            <AbsForce x="10" y="20" z="-5"/></ForceField>)",
        R"(<ForceField MinRadius="1" MaxRadius="9" TTL="3" New="1" WorldSpaceBlend="0.7">
            <RelForce x="3000" y="-700" z="1234.5"/><AbsForce x="10" y="20" z="-5"/></ForceField>)",
    };
    // Each body's gathered force and torque after two steps, without and with a force already held.
    // clang-format off
    const std::vector<double> expected[] = {
        {0x1.c0fbecp+11, -0x1.7d5bd2p+5, -0x1.b68258p+8, 0x1.5328c330789ap+8, 0x1.5c19cb10ed34p+11, 0x1.356b55aeefb92p+11,
         -0x1.1520b4p+10, -0x1.7f487ep+6, 0x1.c35f6ap+5, -0x1.28402035f247p+6, -0x1.42a0b758c5cp+3, -0x1.700e7047d161p+10,
         0x1.5fb51cp+9, 0x1.64daeap+9, 0x1.245deap+8, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.aa9fbep+3, 0x1.aa9fbep+4, -0x1.aa9fbep+2, -0x1.aa9fbep+0, 0x1.3ff7ce8p+2, 0x1.0aa3d6cp+4,
         0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},
        {0x1.3e3df6p+12, -0x1.8d5bd2p+5, -0x1.b60258p+8, 0x1.5328c330789ap+8, 0x1.5c19cb10ed34p+11, 0x1.356b55aeefb92p+11,
         -0x1.773604p+8, -0x1.87487ep+6, 0x1.c75f6ap+5, -0x1.28402035f247p+6, -0x1.42a0b758c5cp+3, -0x1.700e7047d161p+10,
         0x1.3326a38p+12, 0x1.63daeap+9, 0x1.24ddeap+8, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.fa9db2f8p+9, 0x1.8a9fbep+4, -0x1.8a9fbep+2, -0x1.aa9fbep+0, 0x1.3ff7ce8p+2, 0x1.0aa3d6cp+4,
         0x1.9p+3, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0},
        {0x1.c0fbecp+11, -0x1.7d5bd2p+5, -0x1.b68258p+8, 0x0p+0, 0x0p+0, 0x0p+0,
         -0x1.1520b4p+10, -0x1.7f487ep+6, 0x1.c35f6ap+5, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.5fb51cp+9, 0x1.64daeap+9, 0x1.245deap+8, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.aa9fbep+3, 0x1.aa9fbep+4, -0x1.aa9fbep+2, -0x1.aa9fbep-1, 0x1.3ff7ce8p+1, 0x1.0aa3d6cp+3,
         0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0},
        {0x1.3e3df6p+12, -0x1.8d5bd2p+5, -0x1.b60258p+8, 0x0p+0, 0x0p+0, 0x0p+0,
         -0x1.773604p+8, -0x1.87487ep+6, 0x1.c75f6ap+5, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.3326a38p+12, 0x1.63daeap+9, 0x1.24ddeap+8, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.fa9db2f8p+9, 0x1.8a9fbep+4, -0x1.8a9fbep+2, -0x1.aa9fbep-1, 0x1.3ff7ce8p+1, 0x1.0aa3d6cp+3,
         0x1.9p+3, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0},
        {0x1.022c42p+9, -0x1.3787fp+0, -0x1.00619ep+6, 0x1.bec61ff59048p+4, 0x1.47895b0da8d4p+7, 0x1.bbad63c1c8558p+7,
         -0x1.02a03cp+7, -0x1.14f4cep+3, 0x1.7f572p+2, -0x1.27573f59371p-1, -0x1.4f29f607103p+4, -0x1.55c710f4c674p+5,
         0x1.3a051ap+5, 0x1.e8faf2p+5, -0x1.bca4e6p+1, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.87127p+1, 0x1.87127p+2, -0x1.87127p+0, -0x1.87127p-2, 0x1.254dd4p+0, 0x1.e8d70cp+1,
         0x1.d55558p-4, 0x1.d55558p-3, -0x1.d55558p-5, 0x1.6ff530c1e0cp-7, 0x1.24650733f7cap-3, 0x1.2fe4b0ba06dp-1},
        {0x1.77p+10, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.e66e068p+8, -0x1.285e0a8p+4, 0x1.7dea7p+3, -0x1.19ea8dd34c4cp+0, -0x1.3feddfd8a986p+5, -0x1.463e053e8fd3p+6,
         0x1.073p+12, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.f3f334p+9, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0,
         0x1.9p+3, -0x1p+1, 0x1p-1, 0x0p+0, 0x0p+0, 0x0p+0}
    };
    // clang-format on
    size_t run = 0;
    for (const char* element : elements)
        for (const bool held : {false, true})
        {
            // run walks the rows of expected: element first, then held false before true.
            SCOPED_TRACE(run);
            // Exact equality of the doubles, so any change in the order or rounding of the pushes
            // shows.
            EXPECT_EQ(ForceFieldBits(element, held), expected[run]);
            ++run;
        }
}
