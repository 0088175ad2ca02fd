/*
 * Tests the world object animator. Step lines are parsed into typed records. A rig then hands each
 * animator to a scene and drives it with fixed-length update messages, checking how the object's
 * matrix, its bounds, its collision geometry and the spawned effects change. AnimatorRig holds the
 * scene through WorldObjectRig, and Animate must come before Run, because the animator pointer it
 * returns lives only as long as that scene holds it. TurnAbout reads a single-axis turn back out
 * of a matrix, so angles can be compared with sums of per-update turns.
 */
#include "game/world/objects/krWorldObjectAnimator.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// One parse expectation: the line, whether it should make a step, and, when it does, the step
// type, the three numbers as stored (angles already in radians) and the effect name.
struct ParseCase
{
    const char16_t* line;
    bool parsed;
    int32_t type;
    float numbers[3];
    const char* effect;
};

// Animators on objects of the rig's scene, stepped 64 times a second (a step
// time that sums exactly).
struct AnimatorRig
{
    // Adds each line as a step, failing the test on any line AddStep rejects but carrying on, then
    // moves the animator into the scene; the caller gets a pointer it does not own.
    krWorldObjectAnimator* Animate(krWorldObject* object, std::initializer_list<const char16_t*> lines)
    {
        auto animatorOwned = std::make_unique<krWorldObjectAnimator>(object);
        auto* animator = animatorOwned.get();
        for (const char16_t* line : lines)
            EXPECT_TRUE(animator->AddStep(krString(line))) << krString(line).ToUtf8();
        objects.scene.AddEntity(std::move(animatorOwned));
        return animator;
    }
    void Run(krWorldObjectAnimator* animator, int32_t steps, float dt = 1.0f / 64.0f)
    {
        // The same update record, carrying dt and its inverse, is sent for every step.
        krUpdateData update{{dt, 1.0f / dt, 1}, 0};
        for (int32_t i = 0; i < steps; ++i)
            animator->HandleMessage(krUpdate::ClassId, &update, int32_t(sizeof(update)), 0, 0);
    }
    // Lists every entity of the scene and keeps only the effect systems, so tests count spawns by
    // counting these.
    std::vector<krEffectSystem*> Effects()
    {
        std::vector<krMessageReceiver*> all;
        objects.scene.GetEntitiesHandling(all, 0);
        std::vector<krEffectSystem*> effects;
        for (krMessageReceiver* entity : all)
            if (entity->IsKindOf(krEffectSystem::ClassId))
                effects.push_back(static_cast<krEffectSystem*>(entity));
        return effects;
    }

    WorldObjectRig objects;
};

// The angle of the turn about the axis (column) that the rotation holds.
float TurnAbout(const krMatrix34& transform, int axis)
{
    // For axis 1 (y): a = 2 and b = 0, so this reads atan2(m[0][2], m[2][2]), which for a turn of
    // θ about y is atan2(sin θ, cos θ) = θ; it holds only for a turn about that one axis.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    return std::atan2(transform.m[b][a], transform.m[a][a]);
}

} // namespace

TEST(krWorldObjectAnimator, LinesParseBySpacesIntoSteps)
{
    // A single 10000-character word.
    const std::u16string longWord(10000, u'9');
    // The step word's case and runs of spaces do not matter. The first number is kept as written,
    // and later ones are read as degrees and stored in radians, so 30 becomes 0.5235988.
    const ParseCase cases[] = {
        {u"rotatez  3   30", true, krAnimatorStep::kRotateZ, {3.0f, 0.5235988f, 0.0f}, ""},
        {u"  RotateX 2 -45 ", true, krAnimatorStep::kRotateX, {2.0f, -0.7853982f, 0.0f}, ""},
        {u"RotateY 4 90", true, krAnimatorStep::kRotateY, {4.0f, 1.5707964f, 0.0f}, ""},
        {u"SpawnEffect fx 2 90 90", true, krAnimatorStep::kSpawnEffect, {2.0f, 1.5707964f, 1.5707964f}, "fx"},
        {u"WAIT 0.5", true, krAnimatorStep::kWait, {0.5f, 0.0f, 0.0f}, ""},
        // A number that does not read, or not as a finite one, is 0.
        {u"Wait x", true, krAnimatorStep::kWait, {0.0f, 0.0f, 0.0f}, ""},
        {u"RotateY nan 1e39", true, krAnimatorStep::kRotateY, {0.0f, 0.0f, 0.0f}, ""},
        {u"RotateY inf -inf", true, krAnimatorStep::kRotateY, {0.0f, 0.0f, 0.0f}, ""},
        // No step: too few words, tabs inside words, other counts, other words.
        {u"", false, 0, {}, ""},
        {u"Wait", false, 0, {}, ""},
        {u"rotatez\t3\t30", false, 0, {}, ""},
        {u"A B C D", false, 0, {}, ""},
        {u"Spin 1 2", false, 0, {}, ""},
        {u"Pause 1", false, 0, {}, ""},
        {u"Jump fx 1 2 3", false, 0, {}, ""},
        {u"SpawnEffect fx 1 2 3 4", false, 0, {}, ""},
        {u"RotateY 1 2 3 4 5 6 7", false, 0, {}, ""},
        {longWord.c_str(), false, 0, {}, ""},
    };
    for (const ParseCase& c : cases)
    {
        // Failure messages show at most the first 24 bytes of the line.
        const std::string what = krString(c.line).ToUtf8().substr(0, 24);
        // The record keeps what it held when the line is no step.
        krAnimatorStep step;
        // Marker values no valid line writes, so a failed parse that touches the record is caught.
        step.stepType = 7;
        step.number1 = 11.0f;
        EXPECT_EQ(ParseAnimatorStep(krString(c.line), step), c.parsed) << what;
        if (!c.parsed)
        {
            EXPECT_EQ(step.stepType, 7) << what;
            EXPECT_EQ(step.number1, 11.0f) << what;
            continue;
        }
        EXPECT_EQ(step.stepType, c.type) << what;
        EXPECT_EQ(step.number1, c.numbers[0]) << what;
        EXPECT_EQ(step.number2, c.numbers[1]) << what;
        EXPECT_EQ(step.number3, c.numbers[2]) << what;
        EXPECT_EQ(step.effectName.ToUtf8(), c.effect) << what;
    }
}

TEST(krWorldObjectAnimator, AnEffectNamedOutsideTheDataFoldersIsNoStep)
{
    // A null object is enough here, since only AddStep is called and no update is sent.
    krWorldObjectAnimator animator(nullptr);
    EXPECT_FALSE(animator.AddStep(krString(u"SpawnEffect ..\\FX\\A.xml 0 0 0")));
    EXPECT_FALSE(animator.AddStep(krString(u"Wait")));
    EXPECT_TRUE(animator.AddStep(krString(u"SpawnEffect FX\\A.xml 0 0 0")));
    // Rejected lines leave nothing in the list, so only the valid spawn is there.
    EXPECT_EQ(animator.steps.size(), 1u);
}

TEST(krWorldObjectAnimator, ATurnGoesOnAtItsRateStepAfterStep)
{
    AnimatorRig rig;
    krWorldObject* object = rig.objects.Place(10.0f);
    // A mesh half size of 1, 1, 3 makes a turn about y show in the x extent.
    rig.objects.render.meshes[0].boundsHalfSize = {1.0f, 1.0f, 3.0f, 0.0f};
    krWorldObjectAnimator* animator = rig.Animate(object, {u"RotateY 4 90"});
    // Half a second at pi / 8 a second.
    rig.Run(animator, 32);
    // The rate is 90° over 4 s, which is π/8 per second; 32 updates of 1/64 s make 0.5 s, so the
    // turn is π/16.
    EXPECT_NEAR(TurnAbout(*object->transform, 1), kPi / 16.0f, 1e-5f);
    EXPECT_EQ(object->transform->m[2][3], 10.0f) << "turned about its own origin";
    EXPECT_NEAR(object->transform->m[1][1], 1.0f, 1e-6f);
    // The bounds follow: the long z side turned a little towards x.
    EXPECT_NEAR(object->boundsHalfSize.x, std::cos(kPi / 16.0f) + 3.0f * std::sin(kPi / 16.0f), 1e-4f);
    EXPECT_EQ(object->boundsCentre.z, 10.0f);
    // Past its 4 seconds the step starts again and the turn goes on.
    rig.Run(animator, 256);
    // 288 updates in all, each turning π/512 (including the one past the step's end), give
    // 288·π/512 = 9π/16; the wider tolerance allows for float error over many small turns.
    EXPECT_NEAR(TurnAbout(*object->transform, 1), 9.0f * kPi / 16.0f, 1e-3f);
    // A one-step list wraps back to its start.
    EXPECT_EQ(animator->currentStep, 0);
    // A game reset neither rewinds the list nor turns the object back.
    EXPECT_EQ(animator->HandlesMessage(krGameReset::ClassId), 0);
}

TEST(krWorldObjectAnimator, ASwingWithPausesComesBack)
{
    AnimatorRig rig;
    krWorldObject* object = rig.objects.Place(0.0f);
    krWorldObjectAnimator* animator = rig.Animate(object, {u"RotateX 2 -45", u"Wait 1", u"RotateX 2 45"});
    // Each step runs one update past its time, and that update turns too.
    rig.Run(animator, 129);
    EXPECT_EQ(animator->currentStep, 1);
    const float out = TurnAbout(*object->transform, 0);
    // 128 updates cover the 2 s, and the 129th adds another −π/8 × 1/64 = −π/512.
    EXPECT_NEAR(out, -kPi / 4.0f - kPi / 512.0f, 1e-4f);
    rig.Run(animator, 64);
    EXPECT_EQ(animator->currentStep, 2);
    EXPECT_EQ(TurnAbout(*object->transform, 0), out) << "the wait holds still";
    // The return turn of +π/4 takes the last 128 updates and the list wraps, leaving only the
    // first step's extra −π/512.
    rig.Run(animator, 128);
    EXPECT_EQ(animator->currentStep, 0);
    EXPECT_NEAR(TurnAbout(*object->transform, 0), -kPi / 512.0f, 1e-4f);
}

TEST(krWorldObjectAnimator, ATurnWithoutDurationTurnsItsWholeAngleOnce)
{
    AnimatorRig rig;
    krWorldObject* object = rig.objects.Place(0.0f);
    krWorldObjectAnimator* animator = rig.Animate(object, {u"RotateZ 0 90", u"Wait 10"});
    // A duration of 0 applies the whole π/2 in the first update and moves on at once.
    rig.Run(animator, 1);
    EXPECT_NEAR(TurnAbout(*object->transform, 2), kPi / 2.0f, 1e-6f);
    EXPECT_EQ(animator->currentStep, 1);
    rig.Run(animator, 10);
    EXPECT_NEAR(TurnAbout(*object->transform, 2), kPi / 2.0f, 1e-6f);
    // The zero duration must not leave NaN or infinity in any element.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(object->transform->m[r][c]));
}

TEST(krWorldObjectAnimator, AWaitOfNoTimeEndsInItsFirstUpdate)
{
    AnimatorRig rig;
    // "Wait x" parses as a wait of 0.
    krWorldObjectAnimator* animator = rig.Animate(rig.objects.Place(0.0f), {u"Wait x", u"Wait 5"});
    rig.Run(animator, 1);
    EXPECT_EQ(animator->currentStep, 1);
    // An object without steps keeps still.
    krWorldObject* still = rig.objects.Place(3.0f);
    rig.Run(rig.Animate(still, {}), 5);
    EXPECT_EQ(still->transform->m[0][0], 1.0f);
}

TEST(krWorldObjectAnimator, SpawnsComeEveryHalfSecondAtTheObjectsPoint)
{
    AnimatorRig rig;
    krWorldObject* object = rig.objects.Place(5.0f);
    // A quarter turn about y: the object's x axis points along world -z.
    *object->transform = krMatrix34::FromRotation(krQuaternion{0.0f, 0.7071068f, 0.0f, 0.7071068f}.ToMatrix(),
                                                  {0.0f, 0.0f, 5.0f, 0.0f});
    krWorldObjectAnimator* animator = rig.Animate(object, {u"SpawnEffect FX\\Puff.xml 1 0 0", u"Wait 0.5"});
    rig.Run(animator, 1);
    std::vector<krEffectSystem*> effects = rig.Effects();
    ASSERT_EQ(effects.size(), 1u) << "the first in the first update";
    EXPECT_EQ(effects[0]->GetFileName().ToUtf8(), "FX\\Puff.xml");
    EXPECT_TRUE(effects[0]->GetAutoRelease());
    // An offset of 1 along the object's x axis lands at world z 5 − 1 = 4, with x unchanged.
    EXPECT_NEAR(effects[0]->transform.m[0][3], 0.0f, 1e-6f);
    EXPECT_NEAR(effects[0]->transform.m[2][3], 4.0f, 1e-6f);
    EXPECT_NEAR(effects[0]->transform.m[0][2], 1.0f, 1e-6f) << "with the object's rotation";
    // The wait ends in the 33rd update; the next spawns in the one after.
    rig.Run(animator, 32);
    EXPECT_EQ(rig.Effects().size(), 1u);
    rig.Run(animator, 1);
    EXPECT_EQ(rig.Effects().size(), 2u);
    rig.Run(animator, 64);
    // Two more spawns come in the next 64 updates, one per half second once the cycle runs.
    EXPECT_EQ(rig.Effects().size(), 4u);
}

TEST(krWorldObjectAnimator, AListOfSpawnsOnlyPassesOncePerUpdate)
{
    AnimatorRig rig;
    krWorldObjectAnimator* animator = rig.Animate(
        rig.objects.Place(0.0f), {u"SpawnEffect FX\\A.xml 0 0 0", u"SpawnEffect FX\\B.xml 0 0 0"});
    rig.Run(animator, 3);
    // Both zero-length spawns run in each update, giving 2 × 3 = 6, and the list does not go round
    // again within one update.
    EXPECT_EQ(rig.Effects().size(), 6u);
}

TEST(krWorldObjectAnimator, SharedTransformsTurnTogetherWhileOnlyTheTargetsBoundsFollow)
{
    AnimatorRig rig;
    krWorldObject* animated = rig.objects.Place(0.0f);
    krWorldObject* sharing = rig.objects.Place(0.0f);
    // Both objects now point at the same matrix.
    sharing->transform = animated->transform;
    rig.objects.render.meshes[0].boundsHalfSize = {1.0f, 1.0f, 3.0f, 0.0f};
    rig.Run(rig.Animate(animated, {u"RotateY 0 90"}), 1);
    EXPECT_NEAR(sharing->transform->m[0][2], 1.0f, 1e-6f);
    // A quarter turn about y swaps the x and z extents, so x becomes 3.
    EXPECT_NEAR(animated->boundsHalfSize.x, 3.0f, 1e-5f);
    EXPECT_EQ(sharing->boundsHalfSize.x, 1.0f);
}

TEST(krWorldObjectAnimator, TheCollisionGeometryFollowsTheTurn)
{
    krPhysicsWorld physics;
    AnimatorRig rig;
    krTriMeshData* triangles = rig.objects.render.meshes[0].triangles;
    // One triangle in the y = 0 plane gives the collision geometry real data to carry.
    triangles->GetVertices() = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    triangles->GetIndices().resize(1);
    triangles->GetIndices()[0].index[0] = 0;
    triangles->GetIndices()[0].index[1] = 1;
    triangles->GetIndices()[0].index[2] = 2;
    triangles->Build();
    krWorldObject* object = rig.objects.Place(7.0f);
    object->collisionGeometry.SetData(triangles);
    // The geometry starts at the object's matrix, so any later change comes from the animator.
    object->collisionGeometry.SetTransform(*object->transform);
    physics.AddGeometry(&object->collisionGeometry);
    rig.Run(rig.Animate(object, {u"RotateX 0 90"}), 1);
    const krMatrix34 placed = object->collisionGeometry.GetTransform();
    // A quarter turn about x maps y onto z, so m[2][1] is sin 90° = 1, and the z translation of 7
    // stays.
    EXPECT_NEAR(placed.m[2][1], 1.0f, 1e-6f);
    EXPECT_NEAR(placed.m[2][3], 7.0f, 1e-6f);
}
