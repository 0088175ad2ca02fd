/*
 * Tests how a world object answers a visibility query and what it submits for drawing.
 * AskVisibility fills a krVisTest with the marker values 7 and 9 before sending it, so a test can
 * tell whether the object wrote visible and render or left them alone. Submissions are read back
 * through the rig: as these tests use them, Batch(list, level) gives the matrices submitted to one
 * draw list at one detail level, and grid.instanceCount counts every instance added.
 */
#include "tests/game/world/objects/krWorldObjectRig.h"

#include <gtest/gtest.h>

namespace
{

struct VisAnswer
{
    uint8_t visible;
    uint8_t render;
};

VisAnswer AskVisibility(krWorldObject& object, krCamera& camera, int32_t pass = 0)
{
    krVisTest test{};
    test.camera = &camera;
    test.visible = 7;
    test.render = 9;
    test.passKey = pass;
    object.HandleMessage(krVisTest::ClassId, &test, int32_t(sizeof(test)), 0, 0);
    return {test.visible, test.render};
}

TEST(krWorldObjectDraw, TheDetailLevelFollowsTheDistanceOnlyForDistanceCameras)
{
    // Each case gives the number of detail levels, the object's z, an optional LODDist, the
    // camera's distanceLod flag, and the level expected to get the single submission.
    const struct
    {
        const char* what;
        int32_t levels;
        float z;
        const char16_t* lodDistance;
        uint8_t distanceLod;
        int32_t level;
    } cases[] = {
        {"near, distance camera", 3, 400.0f, nullptr, 1, 0},
        {"beyond 500, distance camera", 3, 600.0f, nullptr, 1, 2},
        {"near, other camera", 3, 10.0f, nullptr, 0, 2},
        {"one level, far", 1, 3000.0f, nullptr, 1, 0},
        {"LODDist 0 beside the camera", 2, 1.0f, u"0", 1, 1},
        {"LODDist 0 at the camera", 2, 0.0f, u"0", 1, 0},
    };
    // Without LODDist the default of 500 applies. At z 400 the object keeps level 0, and at 600 it
    // takes the last of 3 levels. A camera without distanceLod always takes the last level, and
    // with one level distance never matters. With LODDist 0, z 1 already goes to the last level
    // while z 0 stays at level 0.
    for (const auto& c : cases)
    {
        WorldObjectRig rig(c.levels);
        krWorldObject* object = rig.Place(c.z, c.lodDistance ? ObjectParameters({{u"LODDist", c.lodDistance}})
                                                             : krPropertyTable());
        // Explicit bounds give the frustum check a known box.
        object->boundsHalfSize = {10.0f, 10.0f, 10.0f, 0.0f};
        krCamera camera = WideCamera();
        camera.distanceLod = c.distanceLod;
        const VisAnswer answer = AskVisibility(*object, camera);
        EXPECT_EQ(answer.visible, 1) << c.what;
        EXPECT_EQ(answer.render, 0) << c.what;
        for (int32_t level = 0; level < c.levels; ++level)
            EXPECT_EQ(rig.Batch(0, level).size(), level == c.level ? 1u : 0u) << c.what << " level " << level;
        EXPECT_EQ(rig.grid.instanceCount, 1) << c.what;
    }
}

TEST(krWorldObjectDraw, ShadowPassesSubmitTheSecondListAndReflectionsCutFarObjects)
{
    WorldObjectRig rig;
    krWorldObject* near = rig.Place(2000.0f);
    krWorldObject* far = rig.Place(3000.0f);
    krCamera camera = WideCamera();
    // A pass two past the first shadow pass goes to list 1 and adds nothing to list 0; a pass just
    // below the first shadow pass draws into list 0.
    AskVisibility(*near, camera, krWorldObject::kFirstShadowPass + 2);
    EXPECT_EQ(rig.Batch(1, 0), (std::vector<const krMatrix34*>{near->transform}));
    EXPECT_TRUE(rig.Batch(0, 0).empty());
    AskVisibility(*near, camera, krWorldObject::kFirstShadowPass - 1);
    EXPECT_EQ(rig.Batch(0, 0).size(), 1u);

    // In a reflection pass the object at 3000 still reports itself visible but submits nothing,
    // while the one at 2000 is drawn. List 0 then holds the near matrix twice: once from the pass
    // below the shadow passes and once from here.
    rig.render.reflectionPassActive = true;
    const VisAnswer cut = AskVisibility(*far, camera);
    AskVisibility(*near, camera);
    rig.render.reflectionPassActive = false;
    EXPECT_EQ(cut.visible, 1);
    EXPECT_EQ(cut.render, 0);
    EXPECT_EQ(rig.Batch(0, 0), (std::vector<const krMatrix34*>{near->transform, near->transform}));
    // With the reflection pass off, the far object is drawn again.
    AskVisibility(*far, camera);
    EXPECT_EQ(rig.Batch(0, 0).back(), far->transform);
}

TEST(krWorldObjectDraw, OutsideTheFrustumOnlyVisibleIsClearedAndHiddenObjectsAnswerNothing)
{
    WorldObjectRig rig;
    krWorldObject* behind = rig.Place(-100.0f);
    krCamera camera = WideCamera();
    // Behind the camera only visible is written, as 0; render keeps its marker 9.
    const VisAnswer outside = AskVisibility(*behind, camera);
    EXPECT_EQ(outside.visible, 0);
    EXPECT_EQ(outside.render, 9);
    krWorldObject* hidden = rig.Place(100.0f, ObjectParameters({{u"Lua:OnEnabled", u"Open"}}));
    // A hidden object writes neither field and submits nothing.
    const VisAnswer untouched = AskVisibility(*hidden, camera);
    EXPECT_EQ(untouched.visible, 7);
    EXPECT_EQ(untouched.render, 9);
    EXPECT_EQ(rig.grid.instanceCount, 0);
}

// The level reader checks every index; a mesh without variants, a variant
// without levels and entries the batch set lacks submit nothing.
TEST(krWorldObjectDraw, MissingIndicesSubmitNothing)
{
    WorldObjectRig rig;
    krWorldObject* object = rig.Place(100.0f);
    // Each call has one argument beyond what the rig's mesh holds, and one of them is negative.
    object->SubmitInstances(1, 0, 0);
    object->SubmitInstances(0, 1, 0);
    object->SubmitInstances(0, -1, 0);
    object->SubmitInstances(0, 0, 2);
    // Three extra draw-list entries each carry one index the batch set lacks (5, 3 and −1); only
    // the rig's own entry submits.
    rig.render.meshes[0].variants[0][0][0].drawLists[0].push_back({5, 0, 0, 0, 0, 3});
    rig.render.meshes[0].variants[0][0][0].drawLists[0].push_back({0, 3, 0, 0, 0, 3});
    rig.render.meshes[0].variants[0][0][0].drawLists[0].push_back({0, 0, -1, 0, 0, 3});
    object->SubmitInstances(0, 0, 0);
    EXPECT_EQ(rig.grid.instanceCount, 1) << "only the entry the set has";

    // A mesh with no variants leaves the visibility answer untouched, and a single variant with no
    // levels still submits nothing.
    krWorldMesh bare;
    object->mesh = &bare;
    krCamera camera = WideCamera();
    const VisAnswer answer = AskVisibility(*object, camera);
    EXPECT_EQ(answer.visible, 7);
    bare.variants.resize(1);
    AskVisibility(*object, camera);
    EXPECT_EQ(rig.grid.instanceCount, 1);
}

} // namespace
