#include "game/world/objects/krPhysicsPlatform.h"
#include "engine/core/math/krQuaternion.h"
#include "game/world/objects/krWreckingBall.h"
#include "tests/game/world/objects/krSwingingObjectsRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

struct PlatformRig : SwingingObjectsRig
{
    // The rig's mesh as a plate of 10 x 10 at y 2 over a box centred one
    // unit above the origin, with or without its triangles.
    explicit PlatformRig(bool triangles = true)
    {
        krWorldMesh& mesh = objects.render.meshes[0];
        mesh.boundsCentre = {0.0f, 1.0f, 0.0f, 0.0f};
        mesh.boundsHalfSize = {5.0f, 1.0f, 5.0f, 0.0f};
        if (!triangles) return;
        mesh.triangles->GetVertices() = {{-5, 2, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 2, 5}};
        mesh.triangles->GetIndices().resize(2);
        const int32_t corners[2][3] = {{0, 2, 1}, {0, 3, 2}};
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 3; ++k)
                mesh.triangles->GetIndices()[size_t(t)].index[k] = corners[t][k];
        mesh.triangles->Build();
    }

    // Placed as the level places it, its collision set up when the mesh has
    // triangles.
    krPhysicsPlatform* Platform(const krMatrix34& place, const krPropertyTable& parameters = {})
    {
        auto* platform = objects.Place<krPhysicsPlatform>(0.0f, parameters);
        *platform->transform = place;
        krTriMeshData* triangles = platform->mesh->triangles;
        if (triangles->GetIndices().empty()) return platform;
        krTriMeshGeometry& geometry = platform->collisionGeometry;
        geometry.SetData(triangles);
        geometry.SetCategoryBits(1);
        geometry.SetCollideBits(0);
        geometry.receiver = platform;
        geometry.SetTransform(*platform->transform);
        geometry.SetStatic();
        physics.AddGeometry(&geometry);
        platform->InitCollision();
        return platform;
    }
    static void Update(krPhysicsPlatform& platform)
    {
        krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, 0};
        krSendMessage<krUpdate>(platform, update);
    }
};

krMatrix34 At(float x, float y, float z, const krQuaternion& turn = krQuaternion::Identity)
{
    return krMatrix34::FromRotation(turn.ToMatrix(), {x, y, z, 0.0f});
}

} // namespace

TEST(krPhysicsPlatform, MassAndTorqueHaveDefaultsAndTheOnePushGoesAboutTheHinge)
{
    PlatformRig rig;
    krPhysicsPlatform* platform = rig.Platform(At(20, 0, 20));
    EXPECT_EQ(platform->body.GetMass(), krPhysicsPlatform::kDefaultMass);
    EXPECT_EQ(platform->torque, 4e11f);
    EXPECT_NEAR(platform->body.GetTorque().z, 4e11f, 1e5f);
    EXPECT_TRUE(platform->body.IsEnabled());
    krPhysicsPlatform* still =
        rig.Platform(At(-20, 0, 20), ObjectParameters({{u"Torque", u"0"}, {u"Mass", u"300"}}));
    EXPECT_EQ(still->torque, 0.0f);
    EXPECT_EQ(still->body.GetMass(), 300.0f);
    EXPECT_EQ(still->body.GetTorque().z, 0.0f);
}

TEST(krPhysicsPlatform, TheBodyIsPlacedSoThatTheMeshStaysWhereTheLevelPutIt)
{
    PlatformRig rig;
    // A quarter turn about y: the local z axis is world x. The box centre is
    // moved two units along local x: the body lies two units along world -z.
    rig.objects.render.meshes[0].boundsCentre = {2.0f, 1.0f, 0.0f, 0.0f};
    const krQuaternion turn{0.0f, 0.7071068f, 0.0f, 0.7071068f};
    krPhysicsPlatform* platform = rig.Platform(At(10, 0, 30, turn), ObjectParameters({{u"Torque", u"0"}}));
    const krVertex body = platform->body.GetPosition();
    EXPECT_NEAR(body.x, 10.0f, 1e-5f);
    EXPECT_NEAR(body.y, 0.0f, 1e-5f);
    EXPECT_NEAR(body.z, 28.0f, 1e-5f);
    EXPECT_NEAR(platform->collisionGeometry.GetOffset().z, 2.0f, 1e-5f);
    EXPECT_NEAR(platform->hinge->GetAxis().x, 1.0f, 1e-5f);
    // The plate's first corner (in the body's frame) is where the level's
    // transform puts it.
    krVertex a, b, c;
    platform->collisionGeometry.GetTriangle(0, a, b, c);
    a = platform->body.GetTransform().TransformPoint(a);
    EXPECT_NEAR(a.x, 5.0f, 1e-4f);
    EXPECT_NEAR(a.y, 2.0f, 1e-4f);
    EXPECT_NEAR(a.z, 35.0f, 1e-4f);
}

TEST(krPhysicsPlatform, APlatformCentredAboveItsOriginIsDrawnOverItsCollisionMeshWhileItTurns)
{
    PlatformRig rig;
    krPhysicsPlatform* platform = rig.Platform(At(0, 0, 0), ObjectParameters({{u"Torque", u"3e6"}}));
    EXPECT_EQ(platform->body.GetPosition().y, 0.0f) << "the body centre at the hinge";
    krMatrix34* level = platform->transform;
    rig.Step(20);
    PlatformRig::Update(*platform);
    EXPECT_EQ(platform->transform, &platform->drawTransform);
    EXPECT_NE(platform->transform, level);
    const krMatrix34 mesh = platform->collisionGeometry.GetTransform();
    EXPECT_GT(std::fabs(mesh.m[0][1]), 1e-3f) << "it turned about z";
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(platform->drawTransform.m[r][c], mesh.m[r][c], 1e-5f) << r << c;

    // A reset leaves it where it is, and the world object's reset is not run.
    const krMatrix34 before = platform->drawTransform;
    krSignalData reset{};
    EXPECT_EQ(krSendMessage<krGameReset>(*platform, reset), 1);
    PlatformRig::Update(*platform);
    EXPECT_EQ(platform->drawTransform.m[0][1], before.m[0][1]);
    EXPECT_EQ(platform->transform, &platform->drawTransform);
    EXPECT_NE(platform->body.GetAngularVelocity().z, 0.0f);
}

TEST(krPhysicsPlatform, APlatformWithoutCollisionTrianglesKeepsItsLevelTransform)
{
    PlatformRig rig(false);
    krPhysicsPlatform* platform = rig.Platform(At(0, 5, 0));
    krMatrix34* level = platform->transform;
    EXPECT_FALSE(platform->body.IsEnabled());
    rig.Step(5);
    PlatformRig::Update(*platform);
    EXPECT_EQ(platform->transform, level);
    EXPECT_EQ(platform->transform->m[1][3], 5.0f);
}

// Every text a hostile table can hold gives a finite mass and push, for both
// classes that read them.
TEST(krPhysicsPlatform, HostileMassesAndTorquesReadAsDefaultsOrFiniteNumbers)
{
    const std::u16string longText(10000, u'7');
    PlatformRig rig;
    for (const char16_t* text : {u"", u"abc", u"nan", u"-inf", u"1e39", u"-1e39", u"0", longText.c_str()})
    {
        const krPropertyTable table = ObjectParameters({{u"Mass", text}, {u"Torque", text}});
        krPhysicsPlatform* platform = rig.Platform(At(0, 0, 0), table);
        auto* ball = rig.objects.Place<krWreckingBall>(0.0f, table);
        const std::string what = krString(text).ToUtf8().substr(0, 12);
        for (float value :
             {platform->torque, platform->body.GetMass(), ball->torque, ball->ballBody.GetMass()})
            EXPECT_TRUE(std::isfinite(value)) << what;
        EXPECT_GT(ball->ballBody.GetMass(), 0.0f) << what;
    }
}

// A level transform that is not a number would stop the physics step: the
// platform and the ball placed by one stay still, with a line each.
TEST(krPhysicsPlatform, PlacedByNumbersThatAreNotFiniteItStaysStillAsABallDoes)
{
    PlatformRig rig;
    krMatrix34 place = At(0, 0, 0);
    place.m[1][0] = std::nanf("");
    krPhysicsPlatform* platform = rig.Platform(place);
    EXPECT_FALSE(platform->body.IsEnabled());
    rig.objects.transforms.push_back(place);
    auto ballOwned = std::make_unique<krWreckingBall>(rig.game);
    auto* ball = ballOwned.get();
    ball->transform = &rig.objects.transforms.back();
    ball->mesh = &rig.objects.render.meshes[0];
    rig.objects.scene.AddEntity(std::move(ballOwned));
    EXPECT_FALSE(ball->ballBody.IsEnabled());
    EXPECT_EQ(ball->ballShape.world, nullptr);
    rig.Step(3);
    PlatformRig::Update(*platform);
    EXPECT_NE(platform->transform, &platform->drawTransform);
    EXPECT_EQ(rig.console.Count(u"placed by numbers that are not finite stays still"), 2);
}
