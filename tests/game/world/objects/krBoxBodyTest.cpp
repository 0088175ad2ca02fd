/*
 * Drives krBoxBody through a rig whose mesh node holds a small box two units up: Activated sets
 * the body's node and then calls Activate with the rig's physics world, scene and owner. The tests
 * read back the box size, mass and inertia, the damping and rest timer across Step calls, the
 * coordinate check, the attached effect's stay in the scene, and what a copy keeps.
 */
#include "game/world/objects/krBoxBody.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

struct BoxBodyRig
{
    BoxBodyRig()
    {
        const krVertex bounds[2] = {{0, 0, 0}, {10000, 10000, 10000}};
        physics.CreateSpace(bounds, 4);
        owner = objects.Place(10.0f);
        // The node is lifted 2 in y; the first test reads a body offset y of 0.5, which is the box
        // centre's 2.5 less this 2.
        node.localTransform.m[1][3] = 2.0f;
        node.boxCentre = {0.5f, 2.5f, 0.0f, 0.0f};
        // Each half size is 0.2, yet the first test reads half extents of 1, while the inertia
        // still uses the radius |(0.2, 0.2, 0.2)|.
        node.boxHalfSize = {0.2f, 0.2f, 0.2f, 0.0f};
    }
    std::unique_ptr<krBoxBody> Activated()
    {
        auto body = std::make_unique<krBoxBody>();
        // The node is set before Activate, which reads its box, transform and parameters.
        body->node = &node;
        body->Activate(physics, &objects.scene, owner);
        return body;
    }

    WorldObjectRig objects;
    krPhysicsWorld physics;
    krWorldObject* owner = nullptr;
    krWorldMeshNode node;
};

TEST(krBoxBody, ASmallNodeGetsAUnitBoxAndTheUnclampedInertiaRadius)
{
    BoxBodyRig rig;
    std::unique_ptr<krBoxBody> box = rig.Activated();
    const krVertex half = box->geometry.GetHalfExtents();
    EXPECT_EQ(half.x, 1.0f);
    EXPECT_EQ(half.z, 1.0f);
    EXPECT_EQ(box->geometry.GetCategoryBits(), krBoxBody::kCategory);
    EXPECT_EQ(box->geometry.GetCollideBits(), krBoxBody::kCollides);
    EXPECT_EQ(box->geometry.receiver, rig.owner);
    EXPECT_TRUE(box->body.IsEnabled());
    // No Mass parameter is set, so the mass reads as 1.
    EXPECT_EQ(box->body.GetMass(), 1.0f);
    dMass mass;
    dBodyGetMass(box->body.GetBodyHandle(), &mass);
    // 0.4 m r² with r = |(0.2, 0.2, 0.2)| = 0.346.
    EXPECT_NEAR(mass.I[0], 0.4 * 0.3464 * 0.3464, 1e-4);
    EXPECT_EQ(box->body.offset.x, 0.5f);
    EXPECT_EQ(box->body.offset.y, 0.5f);
    // Placed at the owner's transform times the node's.
    EXPECT_NEAR(box->transform.m[2][3], 10.0f, 1e-4f);
    EXPECT_EQ(box->restTimer, 0.0f);
}

TEST(krBoxBody, ANodeMassThatIsNotAPositiveNumberReadsOne)
{
    for (const char16_t* text : {u"4", u"0", u"-2", u"nan", u"abc"})
    {
        BoxBodyRig rig;
        rig.node.parameters.Set(krString(u"Mass"), krString(text));
        std::unique_ptr<krBoxBody> box = rig.Activated();
        // Only u"4" is a positive number; zero, a negative, NaN and non-numeric text all give 1.
        EXPECT_EQ(box->body.GetMass(), text[0] == u'4' ? 4.0f : 1.0f) << krString(text).ToUtf8();
    }
}

TEST(krBoxBody, DampingRestAndRunawayBodies)
{
    BoxBodyRig rig;
    std::unique_ptr<krBoxBody> box = rig.Activated();
    box->body.SetLinearVelocity({30.0f, 0.0f, 0.0f, 0.0f});
    box->body.SetAngularVelocity({1.0f, 0.0f, 0.0f, 0.0f});
    box->Step(0.0f);
    EXPECT_EQ(box->body.GetLinearVelocity().x, 30.0f) << "a step of 0 damps nothing";
    box->Step(0.5f);
    // The expected speeds fit a factor of 1 minus the step: 30 × 0.5 = 15, then 15 × 0 = 0 after
    // the step of 1.
    EXPECT_EQ(box->body.GetLinearVelocity().x, 15.0f);
    EXPECT_EQ(box->restTimer, 0.0f);
    EXPECT_EQ(box->geometry.GetCollideBits(), krBoxBody::kCollides);
    box->Step(1.0f);
    EXPECT_EQ(box->body.GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(box->body.GetAngularVelocity().x, 0.0f);
    // The step of 1 that left the body still is counted; the step that left it at 15 was not.
    EXPECT_EQ(box->restTimer, 1.0f);
    EXPECT_TRUE(box->body.IsEnabled()) << "not more than a second yet";
    box->Step(0.25f);
    // 1.25 seconds at rest passes the one-second mark, so the body is disabled and its collide
    // bits are cleared.
    EXPECT_FALSE(box->body.IsEnabled());
    EXPECT_EQ(box->geometry.GetCollideBits(), 0u);
    // Fast again: the collide bits come back and the count restarts.
    box->body.Enable();
    box->body.SetLinearVelocity({0.0f, 10.0f, 0.0f, 0.0f});
    // A zero step is enough to see the new speed, zero the timer and restore the collide bits.
    box->Step(0.0f);
    EXPECT_EQ(box->restTimer, 0.0f);
    EXPECT_EQ(box->geometry.GetCollideBits(), krBoxBody::kCollides);

    // 1e30 fails IsValidCoordinate, so the next step turns off both the body and the geometry.
    box->body.SetPosition({1e30f, 0.0f, 0.0f, 0.0f});
    box->Step(0.1f);
    EXPECT_FALSE(box->body.IsEnabled());
    EXPECT_FALSE(box->geometry.IsEnabled());
}

// 2^98 is about 3.2e29, so the limit lies between 1e29 and that value.
TEST(krBoxBody, TheSanityTestCountsHugeInfiniteAndNaNValuesInvalid)
{
    const struct
    {
        float value;
        bool valid;
    } cases[] = {{0.0f, true},
                 {-9999.0f, true},
                 {1e5f, true},
                 {-1e29f, true},
                 {std::ldexp(1.0f, 98), false},
                 {-1e30f, false},
                 {std::numeric_limits<float>::infinity(), false},
                 {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(krBoxBody::IsValidCoordinate(c.value), c.valid) << c.value;
}

TEST(krBoxBody, TheAttachedEffectFollowsAndLeavesWithTheBody)
{
    BoxBodyRig rig;
    auto made = std::make_unique<krEffectSystem>(NoRunningGame(), krString(u"FX\\Debris.xml"), false);
    krEffectSystem* effect = made.get();
    auto box = std::make_unique<krBoxBody>();
    box->node = &rig.node;
    // The handle is filled before Activate; Activate puts the effect in the scene and gives it the
    // nonzero id checked below.
    box->attachedEntity.Reset(std::move(made));
    box->Activate(rig.physics, &rig.objects.scene, rig.owner);
    const int32_t id = box->attachedEntity.GetId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(rig.objects.scene.GetEntity(id), effect);
    effect->transform = krMatrix34{};
    box->Step(0.1f);
    EXPECT_EQ(effect->transform.m[1][1], 1.0f) << "placed again";
    box.reset();
    EXPECT_EQ(rig.objects.scene.GetEntity(id), nullptr);

    // One that never entered a scene is released with the body.
    auto lone = std::make_unique<krBoxBody>();
    lone->attachedEntity.Reset(
        std::make_unique<krEffectSystem>(NoRunningGame(), krString(u"FX\\Debris.xml"), false));
    lone.reset();

    // One its scene let go of is not followed any more.
    box = std::make_unique<krBoxBody>();
    box->node = &rig.node;
    box->attachedEntity.Reset(
        std::make_unique<krEffectSystem>(NoRunningGame(), krString(u"FX\\Debris.xml"), false));
    box->Activate(rig.physics, &rig.objects.scene, rig.owner);
    // The scene drops the effect by id; the next Step finds it gone and clears the handle.
    rig.objects.scene.DeleteEntityById(box->attachedEntity.GetId(), true);
    box->Step(0.1f);
    EXPECT_EQ(box->attachedEntity.Get(), nullptr);
}

TEST(krBoxBody, ACopyIsAFreshRecord)
{
    BoxBodyRig rig;
    std::unique_ptr<krBoxBody> box = rig.Activated();
    // A copy has no node and no body handle, only the unit box shape.
    const krBoxBody copy(*box);
    EXPECT_EQ(copy.node, nullptr);
    EXPECT_EQ(copy.body.GetBodyHandle(), nullptr);
    EXPECT_EQ(copy.geometry.GetHalfExtents().x, 1.0f);
}

} // namespace
