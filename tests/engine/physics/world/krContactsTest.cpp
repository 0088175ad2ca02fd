/*
 * Tests how a contact point becomes a library contact joint. MixContactSurface merges the two
 * sides' krContact settings into a dContact surface. ChooseJointBodies decides which bodies the
 * joint ties and which it wakes. AddContact runs the receivers' contact handlers before making the
 * joint. Touching supplies a real point from dCollide for two overlapping spheres with bodies and
 * receivers, and later tests cover the joint pool's limit and one-sided triangle contacts.
 */
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krJoint.h"
#include "engine/physics/world/krContactOffer.h"
#include "tests/engine/physics/krCollisionTestSupport.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

TEST(krContactMixing, MixesBothSidesByTheRules)
{
    struct Case
    {
        const char* what;
        // Each case edits side 1 and side 2, then gives the expected mode bits and an optional
        // check of surface values.
        void (*a)(krContact&);
        void (*b)(krContact&);
        int mode;
        void (*check)(const dContact&);
    };
    const Case cases[] = {
        {"untouched", [](krContact&) {}, [](krContact&) {}, 0,
         [](const dContact& c) { EXPECT_DOUBLE_EQ(c.surface.mu, 10000.0); }},
        {"side 1's direction wins",
         [](krContact& a) {
             // Side 1 sets a friction direction with mu and mu2; side 2's competing direction and
             // mu are ignored.
             a.frictionDirection = {1, 0, 0}, a.mu = 2, a.mu2 = 3;
         },
         [](krContact& b) {
             b.frictionDirection = {0, 0, 1}, b.mu = 5;
         },
         dContactMu2 | dContactFDir1,
         [](const dContact& c)
         {
             EXPECT_EQ(c.fdir1[0], 1.0);
             EXPECT_EQ(c.surface.mu, 2.0);
             EXPECT_EQ(c.surface.mu2, 3.0);
         }},
        {"side 2's direction alone", [](krContact&) {},
         [](krContact& b) {
             // With no direction on side 1, side 2's direction is used.
             b.frictionDirection = {0, 0, 1};
         },
         dContactMu2 | dContactFDir1, [](const dContact& c) { EXPECT_EQ(c.fdir1[2], 1.0); }},
        {"averaged soft cfm", [](krContact& a) { a.softCfm = 0.2f, a.averageSoftCfm = 1; }, [](krContact&) {},
         dContactSoftCFM, [](const dContact& c) { EXPECT_FLOAT_EQ(float(c.surface.soft_cfm), 0.1f); }},
        {"larger soft cfm", [](krContact& a) { a.softCfm = 0.2f; }, [](krContact&) {}, dContactSoftCFM,
         [](const dContact& c) { EXPECT_FLOAT_EQ(float(c.surface.soft_cfm), 0.2f); }},
        {"bounce", [](krContact& a) { a.bounce = 0.5f, a.bounceVelocity = 3; }, [](krContact&) {},
         dContactBounce,
         [](const dContact& c)
         {
             // The bounce value passes through and raises the Bounce bit.
             EXPECT_FLOAT_EQ(float(c.surface.bounce), 0.5f);
             EXPECT_EQ(c.surface.bounce_vel, 0.0);
         }},
        {"slip2 at the threshold", [](krContact& a) { a.slip2 = 1e-16f; }, [](krContact&) {}, 0, nullptr},
        {"slips and erp", [](krContact& a) { a.slip1 = -0.5f, a.slip2 = 0.25f, a.softErp = 0.3f; },
         [](krContact& b) { b.softErp = 0.6f, b.approximateFriction = 1; },
         dContactSlip1 | dContactSlip2 | dContactSoftERP | dContactApprox1,
         [](const dContact& c)
         {
             // A negative slip1 still counts as set, and softErp takes the larger side, 0.6. One
             // side's approximateFriction is enough to raise Approx1.
             EXPECT_FLOAT_EQ(float(c.surface.slip1), -0.5f);
             EXPECT_FLOAT_EQ(float(c.surface.soft_erp), 0.6f);
         }},
    };
    // Soft CFM is averaged when a side asks for it, (0.2 + 0)/2 = 0.1; otherwise the larger value,
    // 0.2, is taken. A slip2 of 1e-16 counts as unset and raises no bit.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        krContact a;
        krContact b;
        c.a(a);
        c.b(b);
        // Zero-initialised, so the check sees only what the mixer writes.
        dContact contact{};
        MixContactSurface(a, b, contact);
        EXPECT_EQ(contact.surface.mode, c.mode);
        if (c.check) c.check(contact);
    }
}

TEST(krContactMixing, ChoosesTheJointsBodies)
{
    TestLevel level;
    krBody one(&level.world);
    krBody two(&level.world);
    struct Case
    {
        const char* what;
        // A non-zero excludeBody drops that side's body, and soleBody keeps only that side's body.
        int32_t exclude1;
        int32_t exclude2;
        bool sole1;
        bool quiet1;
        bool quiet2;
        krBody* body1;
        krBody* body2;
        bool enabled1;
        bool enabled2;
    };
    // Excluding on both sides keeps both bodies, as if neither side excluded. When exactly one
    // side is dropped, the body that remains is woken; with both kept, nothing is woken.
    const Case cases[] = {
        {"both kept", 0, 0, false, false, false, &one, &two, false, false},
        {"both excluded: neither", 1, 1, false, false, false, &one, &two, false, false},
        {"side 1 excluded", 1, 0, false, false, false, nullptr, &two, false, true},
        {"side 2 excluded", 0, 1, false, false, false, &one, nullptr, true, false},
        {"side 1 alone", 0, 0, true, false, false, &one, nullptr, true, false},
        {"quiet side 1", 0, 0, false, true, false, &one, nullptr, true, false},
        {"quiet on both sides", 0, 0, false, true, true, nullptr, nullptr, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both bodies start asleep each round, so the wake expectations are measured fresh.
        one.Disable();
        two.Disable();
        krContactOffer offer;
        offer.first.body = &one;
        offer.second.body = &two;
        offer.first.excludeBody = c.exclude1;
        offer.second.excludeBody = c.exclude2;
        offer.first.soleBody = c.sole1;
        krBody* body1 = nullptr;
        krBody* body2 = nullptr;
        ChooseJointBodies(offer, c.quiet1, c.quiet2, body1, body2);
        EXPECT_EQ(body1, c.body1);
        EXPECT_EQ(body2, c.body2);
        EXPECT_EQ(one.IsEnabled(), c.enabled1);
        EXPECT_EQ(two.IsEnabled(), c.enabled2);
    }
    krContactOffer same;
    same.first.body = same.second.body = &one;
    krBody* body1 = &two;
    krBody* body2 = &two;
    // The outputs start non-null, so this checks that a body paired with itself clears both rather
    // than leaving them as they were.
    ChooseJointBodies(same, false, false, body1, body2);
    EXPECT_EQ(body1, nullptr);
    EXPECT_EQ(body2, nullptr);
}

// Two overlapping spheres with bodies and receivers on both sides.
struct Touching : TestLevel
{
    // b1 stays at the origin and b2 goes 1.5 along x, so the radius-1 spheres overlap.
    Touching()
    {
        first.receiver = &r1;
        second.receiver = &r2;
        b1.SetGeometry(&first);
        b2.SetGeometry(&second);
        b2.SetPosition({1.5f, 0, 0});
        b1.Enable();
        b2.Enable();
    }
    // One contact point of the pair from the library.
    dContact Point()
    {
        dContact contact{};
        // dCollide writes at most one contact into the dContact's geom field, stepping by
        // sizeof(dContact).
        EXPECT_EQ(dCollide(first.GetGeometryHandle(), second.GetGeometryHandle(), 1, &contact.geom,
                           sizeof(dContact)),
                  1);
        return contact;
    }
    std::vector<std::string> log;
    PairReceiver r1{"1", log};
    PairReceiver r2{"2", log};
    krSphereGeometry first{1.0f};
    krSphereGeometry second{1.0f};
    krBody b1{&world};
    krBody b2{&world};
};

TEST(krContacts, AnUntouchedContactTiesBothBodies)
{
    Touching pair;
    dContact contact = pair.Point();
    // With no handler set, the offer keeps both bodies, in library order, and the surface keeps
    // mode 0 and the default mu.
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    ASSERT_EQ(pair.world.contactJointCount, 1);
    const krContactJoint& joint = pair.world.ContactJoint(0);
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), pair.b1.GetBodyHandle());
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 1), pair.b2.GetBodyHandle());
    EXPECT_EQ(joint.GetGeometry1(), &pair.first);
    EXPECT_EQ(contact.surface.mode, 0);
    EXPECT_DOUBLE_EQ(contact.surface.mu, 10000.0);
    // No receiver asked for forces: no feedback block, no report.
    EXPECT_EQ(dJointGetFeedback(joint.libraryJoint), nullptr);
    pair.world.SendContactForces();
    // SendContactForces releases the step's joints, bringing the count back to 0.
    EXPECT_EQ(pair.world.contactJointCount, 0);
}

TEST(krContacts, SideOnesExclusionLeavesTheOtherBodyFirstAndAwake)
{
    Touching pair;
    // b2 starts asleep so that its waking can be seen.
    pair.b2.Disable();
    pair.r1.onContact = [](krContact& contact) { contact.excludeBody = 1; };
    dContact contact = pair.Point();
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    const krContactJoint& joint = pair.world.ContactJoint(0);
    // The wrapper lists the remaining body first and swaps the geometries to match.
    EXPECT_EQ(joint.GetBody1(), &pair.b2);
    EXPECT_EQ(joint.GetBody2(), nullptr);
    EXPECT_EQ(joint.GetGeometry1(), &pair.second);
    EXPECT_TRUE(pair.b2.IsEnabled());
    // The library joint keeps the contact's sides, so its normal still holds.
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 0), nullptr);
    EXPECT_EQ(dJointGetBody(joint.libraryJoint, 1), pair.b2.GetBodyHandle());
    pair.world.SendContactForces();
}

TEST(krContacts, RefusingTheJointOnlyOrAlsoTheRest)
{
    Touching pair;
    pair.r2.onContact = [](krContact& contact)
    {
        contact.createJoint = false;
        // Side 2 writes a normal in its own frame with a stray w of 7.
        contact.normal = {0, 1, 0, 7};
    };
    dContact contact = pair.Point();
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    // Refusing only the joint still returns true, so further points would be offered.
    EXPECT_EQ(pair.world.contactJointCount, 0);
    // Side 2's normal comes back turned round, fourth component 0.
    EXPECT_EQ(contact.geom.normal[1], -1.0);
    EXPECT_EQ(contact.geom.normal[3], 0.0);
    pair.r2.onContact = [](krContact& contact) { contact.createJoint = contact.keepOffering = false; };
    // Refusing the remaining offers as well makes AddContact return false.
    EXPECT_FALSE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    // A receiver that puts a body from nowhere in is not followed into the library.
    krPhysicsWorld elsewhere;
    krBody stranger(&elsewhere);
    // The contact passed here still carries the normal written back above.
    pair.r2.onContact = [&](krContact& contact) { contact.body = &stranger; };
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    // The foreign body is dropped, leaving side 2 without one.
    EXPECT_EQ(pair.world.ContactJoint(0).GetBody1(), &pair.b1);
    EXPECT_EQ(pair.world.ContactJoint(0).GetBody2(), nullptr);
    pair.world.SendContactForces();
}

TEST(krContacts, AQuietProbeWithoutABodyMakesNoJoint)
{
    Touching pair;
    pair.first.flags |= krGeometry::Quiet | krGeometry::Query;
    // Detaching b1 leaves the quiet probe without a body.
    pair.b1.SetGeometry(nullptr);
    dContact contact = pair.Point();
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    EXPECT_EQ(pair.world.contactJointCount, 0);
    // Unless its receiver gives it a body.
    pair.r1.onContact = [&](krContact& offer) { offer.body = &pair.b1; };
    EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    EXPECT_EQ(pair.world.contactJointCount, 1);
    // Only the quiet side's given body is in the joint; side 2's b2 is left out.
    EXPECT_EQ(pair.world.ContactJoint(0).GetBody2(), nullptr);
    pair.world.SendContactForces();
}

TEST(krContacts, ThePoolEndsAt4096JointsAStepAndSaysSoOnce)
{
    ConsoleLevels console;
    Touching pair;
    dContact contact = pair.Point();
    // Adds one joint past the pool size, and every call still returns true.
    for (int i = 0; i < krPhysicsWorld::ContactJointPoolSize + 1; ++i)
        EXPECT_TRUE(pair.world.AddContact(&pair.first, &pair.second, contact, {}));
    // The count reaches 4097, so it keeps counting past the 4096-slot pool. The last pooled joint,
    // index 4095, still holds its body.
    EXPECT_EQ(pair.world.contactJointCount, 4097);
    EXPECT_EQ(pair.world.ContactJoint(4095).GetBody1(), &pair.b1);
    pair.world.SendContactForces();
    EXPECT_EQ(pair.world.contactJointCount, 0);
    // The overflow is reported as a single level-one console line.
    EXPECT_EQ(console.TakeLevelOneLines().size(), 1u);
}

TEST(krContacts, TriangleContactsMixOneSideAndNeverTieABodyToItself)
{
    Touching pair;
    krContact record;
    record.geometry = &pair.first;
    record.otherGeometry = &pair.second;
    record.body = &pair.b1;
    // Both sides name b1, so no joint may be made.
    record.otherBody = &pair.b1;
    record.mu = 0.5f;
    record.bounce = 0.3f;
    // A triangle contact takes one record, so only that side's settings are mixed.
    pair.world.AddTriangleContact(record, {});
    EXPECT_EQ(pair.world.contactJointCount, 0);
    // With the other side bodyless, the joint ties b1 in slot 0 and nothing in slot 1.
    record.otherBody = nullptr;
    pair.world.AddTriangleContact(record, {});
    ASSERT_EQ(pair.world.contactJointCount, 1);
    EXPECT_EQ(dJointGetBody(pair.world.ContactJoint(0).libraryJoint, 0), pair.b1.GetBodyHandle());
    EXPECT_EQ(dJointGetBody(pair.world.ContactJoint(0).libraryJoint, 1), nullptr);
    pair.world.SendContactForces();
}

} // namespace
