/*
 * Exercises the wrecking ball world object: a ball body and sphere hang from a hinge under the
 * object's transform, are sized from its model, get pushed by a torque on entering the scene, and
 * are drawn by turning the model from the hinge toward the ball. Parameters are read on placement,
 * and bad values fall back to defaults. Scene add puts the sphere into the physics world; scene
 * delete or destruction takes it out. Messages go to the ball's own handlers before the world
 * object's. The view test uses the model's box except during reflection or visibility-compute
 * passes.
 */
#include "game/world/objects/krWreckingBall.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/world/objects/krSwingingObjectsRig.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{

// A model with a style mask per style that records its draws.
class FakeBallModel : public krMesh
{
public:
    // The map's operator[] inserts a zero mask for any style not set, so such a style holds no
    // pass.
    uint32_t GetStyleMask(int32_t style) override { return masks[style]; }
    // Records each draw instead of drawing it, keeping the world matrix the ball passed in.
    void DrawOne(const krMatrix34& world, int32_t pass, int32_t style) override
    {
        draws.push_back({world, pass, style});
    }
    krBox GetBounds() const override { return {{0.0f, -6.0f, 0.0f, 0.0f}, {2.0f, 6.0f, 2.0f, 0.0f}}; }

    struct Draw
    {
        krMatrix34 world;
        int32_t pass;
        int32_t style;
    };
    std::map<int32_t, uint32_t> masks;
    std::vector<Draw> draws;
};

// Counts the krCollision messages a probe geometry receives, to tell whether the ball's sphere is
// still in the space.
class CollisionCounter : public krMessageReceiver
{
    KR_CLASS(CollisionCounter, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CollisionCounter>& messages)
    {
        messages.Handle<krCollision, &CollisionCounter::OnCollision>();
    }
    void OnCollision() { ++collisions; }
    int collisions = 0;
};

// Compares the x, y and z rows of one matrix column: an axis for columns 0 to 2, the translation
// for column 3.
void ExpectColumn(const krMatrix34& m, int column, const krVertex& expected, const char* what)
{
    EXPECT_NEAR(m.m[0][column], expected.x, 1e-6f) << what << " column " << column;
    EXPECT_NEAR(m.m[1][column], expected.y, 1e-6f) << what << " column " << column;
    EXPECT_NEAR(m.m[2][column], expected.z, 1e-6f) << what << " column " << column;
}

} // namespace

TEST(krWreckingBall, TheModelSizesAndHangsTheBallAndTheParametersHaveTheirDefaults)
{
    SwingingObjectsRig rig;
    // Place constructs with the game only, so the model gets no parent shader params; a ball built
    // with world params is parented to them.
    auto* ball = rig.objects.Place<krWreckingBall>(30.0f);
    ASSERT_NE(ball->model, nullptr);
    EXPECT_EQ(ball->model->GetParent(), nullptr) << "placed without a world";
    krShaderParams worldParams;
    const krWreckingBall built(rig.game, &worldParams);
    EXPECT_EQ(built.model->GetParent(), &worldParams);
    // Radius 2 and centre y = -10 come from the rig's model; the mass and torque are the defaults
    // that rejected values fall back to below.
    EXPECT_FLOAT_EQ(ball->ballShape.GetRadius(), 2.0f);
    EXPECT_EQ(ball->ballCentre.y, -10.0f);
    EXPECT_EQ(ball->torque, 4e11f);
    EXPECT_EQ(ball->ballBody.GetMass(), 50000.0f);
    dMass mass;
    dBodyGetMass(ball->ballBody.GetBodyHandle(), &mass);
    // Solid-sphere inertia is 2/5·m·r²: 0.4 × 50000 × 2² = 80000.
    EXPECT_FLOAT_EQ(float(mass.I[0]), 0.4f * 50000.0f * 4.0f);
    EXPECT_EQ(ball->ballShape.GetCategoryBits(), krWreckingBall::kCategory);
    EXPECT_EQ(ball->ballShape.GetCollideBits(), krWreckingBall::kCollides);
    EXPECT_EQ(ball->ballShape.receiver, ball);
    EXPECT_EQ(ball->ballShape.GetBody(), &ball->ballBody);
    // In the scene: the ball hangs below the hinge, with its push on the way.
    EXPECT_EQ(ball->ballShape.world, &rig.physics);
    EXPECT_TRUE(ball->ballBody.IsEnabled());
    // The body starts at the ball centre below the hinge: y = -10, z = the placed 30.
    const krVertex at = ball->ballBody.GetPosition();
    EXPECT_EQ(at.y, -10.0f);
    EXPECT_EQ(at.z, 30.0f);
    // The default torque is already applied about the hinge's z axis once the scene has added the
    // ball.
    EXPECT_NEAR(ball->ballBody.GetTorque().z, 4e11f, 1e5f);
    EXPECT_NEAR(ball->hinge->GetAxis().z, 1.0f, 1e-6f);

    // nan for LODDist leaves the world object's default, which gives lodDistSquared 250000.
    auto* still = rig.objects.Place<krWreckingBall>(
        60.0f, ObjectParameters({{u"Torque", u"0"}, {u"Mass", u"200"}, {u"LODDist", u"nan"}}));
    EXPECT_EQ(still->torque, 0.0f);
    EXPECT_EQ(still->ballBody.GetMass(), 200.0f);
    EXPECT_EQ(still->ballBody.GetTorque().z, 0.0f);
    EXPECT_EQ(still->lodDistSquared, 250000.0f) << "the world object's parameters are read too";
    auto* hostile =
        rig.objects.Place<krWreckingBall>(90.0f, ObjectParameters({{u"Torque", u"inf"}, {u"Mass", u"1e39"}}));
    EXPECT_EQ(hostile->torque, 4e11f);
    EXPECT_EQ(hostile->ballBody.GetMass(), 50000.0f);
}

TEST(krWreckingBall, AModelOrBallThatIsMissingGivesAUnitBallAtTheOrigin)
{
    {
        SwingingObjectsRig rig;
        // A model file without a Ball part keeps the model, falls back to radius 1 at the origin
        // and logs that once.
        rig.files.Put(u"Models\\ZiruzIdiza.KRM", WreckingBallModel(false));
        auto* chainOnly = rig.objects.Place<krWreckingBall>(0.0f);
        EXPECT_NE(chainOnly->model, nullptr);
        EXPECT_EQ(chainOnly->ballShape.GetRadius(), 1.0f);
        EXPECT_EQ(chainOnly->ballCentre.y, 0.0f);
        EXPECT_EQ(rig.console.Count(u"has no \"Ball\""), 1);
    }
    // Without the model file, only the loader's error names the file; the ball logs nothing of its
    // own.
    SwingingObjectsRig rig(false);
    auto* bare = rig.objects.Place<krWreckingBall>(0.0f);
    EXPECT_EQ(bare->model, nullptr);
    EXPECT_EQ(bare->ballShape.GetRadius(), 1.0f);
    EXPECT_EQ(rig.console.Count(u"has no \"Ball\""), 0) << "the loader's line is the only one";
    EXPECT_EQ(rig.console.Count(u"ZiruzIdiza.KRM"), 1);
    // Without a model nothing is drawn and the view test is the level mesh's.
    krRenderContext render;
    render.passBit = 1;
    krSendMessage<krRender>(*bare, render);
    const krCamera camera = WideCamera({0.0f, 0.0f, -50.0f, 0.0f});
    krVisTest test;
    test.camera = const_cast<krCamera*>(&camera);
    krSendMessage<krVisTest>(*bare, test);
    // visible comes from the level mesh's bounds in front of the camera; render stays 0 with no
    // model.
    EXPECT_EQ(test.visible, 1);
    EXPECT_EQ(test.render, 0);
}

TEST(krWreckingBall, TheSwingTurnsTheModelFromTheHingeTowardsTheBall)
{
    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(30.0f);
    // Straight down: the identity at the hinge, whatever the object's own
    // rotation.
    const krMatrix34 down = ball->GetSwingTransform();
    ExpectColumn(down, 0, {1, 0, 0}, "down");
    ExpectColumn(down, 1, {0, 1, 0}, "down");
    ExpectColumn(down, 2, {0, 0, 1}, "down");
    // Column 3 is the hinge, at the object's z = 30.
    ExpectColumn(down, 3, {0, 0, 30}, "down");
    // Swung out along +x: the model's y axis points from the ball to the hinge.
    ball->ballBody.SetPosition({-10.0f, 0.0f, 30.0f, 0.0f});
    const krMatrix34 out = ball->GetSwingTransform();
    ExpectColumn(out, 1, {1, 0, 0}, "out");
    ExpectColumn(out, 0, {0, -1, 0}, "out");
    ExpectColumn(out, 2, {0, 0, 1}, "out");
    // At the hinge itself every column is (0, 0, -1).
    ball->ballBody.SetPosition({0.0f, 0.0f, 30.0f, 0.0f});
    const krMatrix34 at = ball->GetSwingTransform();
    for (int c = 0; c < 3; ++c)
        ExpectColumn(at, c, {0, 0, -1}, "at the hinge");
    // Along world z: the first and third columns are (0, 0, -1), never NaN.
    for (float z : {20.0f, 40.0f})
    {
        ball->ballBody.SetPosition({0.0f, 0.0f, z, 0.0f});
        const krMatrix34 along = ball->GetSwingTransform();
        ExpectColumn(along, 0, {0, 0, -1}, "along z");
        ExpectColumn(along, 1, {0, 0, z < 30.0f ? 1.0f : -1.0f}, "along z");
        ExpectColumn(along, 2, {0, 0, -1}, "along z");
    }
}

TEST(krWreckingBall, RenderDrawsTheModelOnceWithTheSwingWhenTheStyleHoldsThePass)
{
    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(30.0f);
    auto* model = new FakeBallModel;
    ball->model.reset(model);
    // Style 7 holds only pass 3's bit.
    model->masks[7] = 1u << 3;
    ball->ballBody.SetPosition({-10.0f, 0.0f, 30.0f, 0.0f});
    krRenderContext render;
    render.pass = 2;
    render.passBit = 1u << 2;
    render.style = 7;
    krSendMessage<krRender>(*ball, render);
    EXPECT_TRUE(model->draws.empty()) << "pass 2 is not in the style's mask";
    render.pass = 3;
    render.passBit = 1u << 3;
    krSendMessage<krRender>(*ball, render);
    ASSERT_EQ(model->draws.size(), 1u);
    EXPECT_EQ(model->draws[0].pass, 3);
    EXPECT_EQ(model->draws[0].style, 7);
    // The drawn world matrix is the swing transform, with y toward the hinge and its translation
    // at the hinge.
    ExpectColumn(model->draws[0].world, 1, {1, 0, 0}, "drawn");
    ExpectColumn(model->draws[0].world, 3, {0, 0, 30}, "drawn");
    // Style 8 is missing from masks, so its mask is 0.
    render.style = 8;
    krSendMessage<krRender>(*ball, render);
    EXPECT_EQ(model->draws.size(), 1u) << "a style without passes";
}

TEST(krWreckingBall, TheViewTestPlacesTheModelBoxUnlessAReflectionOrTheCompileIsDrawn)
{
    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(0.0f);
    ball->model.reset(new FakeBallModel);
    // The level mesh is far off to the side; the model hangs in view of a
    // narrow camera that looks at the ball's place.
    ball->boundsCentre = {5000.0f, 0.0f, 0.0f, 0.0f};
    krCamera camera = WideCamera({0.0f, -10.0f, -40.0f, 0.0f});
    // The narrow field from (0, -10, -40) looking along +z sees the model hanging below the hinge
    // at the origin, but not the level box at x = 5000.
    camera.SetFov(0.2f);
    camera.Update();
    const auto test = [&]
    {
        krVisTest record;
        record.camera = &camera;
        krSendMessage<krVisTest>(*ball, record);
        return std::pair{record.visible, record.render};
    };
    // Each pair is (visible, render).
    EXPECT_EQ(test(), std::pair(uint8_t(1), uint8_t(1)));
    rig.objects.render.reflectionPassActive = true;
    EXPECT_EQ(test(), std::pair(uint8_t(0), uint8_t(1))) << "the level mesh alone";
    rig.objects.render.reflectionPassActive = false;
    rig.objects.render.visComputeActive = true;
    EXPECT_EQ(test(), std::pair(uint8_t(0), uint8_t(1)));
    rig.objects.render.visComputeActive = false;
    // Swung up to the side: the model's box lies along x at the hinge's height.
    ball->ballBody.SetPosition({10.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(test(), std::pair(uint8_t(0), uint8_t(0)));
}

TEST(krWreckingBall, MessagesReachTheBallsOwnHandlersFirstThenTheWorldObjects)
{
    EXPECT_EQ(krWreckingBall::ClassId, 219941473);
    // The class's own handlers, in the order its map declares them; other ids fall through to the
    // world object's map.
    const std::vector<int32_t> own{krSceneAdd::ClassId, krSceneDel::ClassId, krUpdate::ClassId,
                                   krVisTest::ClassId,  krRender::ClassId,   krGameReset::ClassId};
    const std::span<const int32_t> ids = krWreckingBall::MessageMap().OwnIds();
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), own);

    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(
        0.0f, ObjectParameters({{u"Entity", u"krEffectSystem"}, {u"FileName", u"FX\\Dust.xml"}}));
    // Entity and FileName make the level load attach an effect system entity, which the reset
    // check below watches.
    ball->OnLevelLoaded();
    for (int32_t id : own)
        EXPECT_EQ(ball->HandlesMessage(id), 1) << id;
    EXPECT_EQ(ball->HandlesMessage(krOcclusionData::ClassId), 1);
    EXPECT_EQ(ball->HandlesMessage(krCollision::ClassId), 1);
    // Neither map handles triangle contacts, so HandleMessage returns 0.
    EXPECT_EQ(ball->HandlesMessage(krTriangleContact::ClassId), 0);
    EXPECT_EQ(ball->HandleMessage(krTriangleContact::ClassId, nullptr, 0, 0, 0), 0);
    EXPECT_TRUE(ball->IsKindOf(krWorldObject::ClassId));
    EXPECT_TRUE(ball->IsKindOf(krWorldObjectBase::ClassId));
    EXPECT_FALSE(ball->IsKindOf(krEffectSystem::ClassId));

    // Update, reset and occlusion data change nothing, twice in a row.
    krMessageReceiver* attached = ball->GetAttachedEntity();
    ASSERT_NE(attached, nullptr);
    const krVertex before = ball->ballBody.GetPosition();
    for (int i = 0; i < 2; ++i)
    {
        krUpdateData update{{0.1f, 10.0f, 1}, 0};
        EXPECT_EQ(krSendMessage<krUpdate>(*ball, update), 1);
        krSignalData reset{};
        EXPECT_EQ(krSendMessage<krGameReset>(*ball, reset), 1);
        EXPECT_EQ(ball->HandleMessage(krOcclusionData::ClassId, nullptr, 0, 0, 0), 1);
    }
    EXPECT_EQ(ball->GetAttachedEntity(), attached) << "the world object's reset did not run";
    EXPECT_EQ(ball->ballBody.GetPosition().y, before.y);

    // Collisions reach the world object's handler: a hidden one refuses.
    ball->hidden = true;
    krSphereGeometry other(1.0f);
    krCollisionData collision{&ball->ballShape, &other, true};
    EXPECT_EQ(krSendMessage<krCollision>(*ball, collision), 1);
    EXPECT_FALSE(collision.accept);

    // Leaving the scene takes the sphere out of the physics world.
    EXPECT_TRUE(ball->ballShape.HasFlag(krGeometry::InSpace));
    uint8_t quiet = 1;
    // Scene delete clears the sphere's InSpace flag.
    EXPECT_EQ(krSendMessage<krSceneDel>(*ball, quiet), 1);
    EXPECT_FALSE(ball->ballShape.HasFlag(krGeometry::InSpace));
}

TEST(krWreckingBall, AResetLeavesTheBallSwinging)
{
    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(0.0f, ObjectParameters({{u"Torque", u"2e7"}}));
    rig.Step(30);
    const krVertex swung = ball->ballBody.GetPosition();
    EXPECT_GT(std::fabs(swung.x), 0.1f) << "the push swings it about z";
    EXPECT_NEAR(swung.z, 0.0f, 1e-3f);
    krSignalData reset{};
    // The reset neither moves the ball nor stops it.
    krSendMessage<krGameReset>(*ball, reset);
    EXPECT_EQ(ball->ballBody.GetPosition().x, swung.x);
    EXPECT_NE(ball->ballBody.GetLinearVelocity().x, 0.0f);
}

TEST(krWreckingBall, ACarBouncesOffTheHangingBall)
{
    SwingingObjectsRig rig;
    auto* ball = rig.objects.Place<krWreckingBall>(0.0f, ObjectParameters({{u"Torque", u"0"}}));
    // A chassis-like box flying at the ball from -x.
    krBody car(&rig.physics);
    krBoxGeometry chassis({1.0f, 1.0f, 1.0f, 0.0f});
    chassis.SetCategoryBits(0x204);
    chassis.SetCollideBits(0x205);
    car.SetGeometry(&chassis);
    rig.physics.AddGeometry(&chassis);
    car.SetMass(10.0f);
    car.SetBoxInertia({1.0f, 1.0f, 1.0f, 0.0f});
    // With no gravity, only the ball changes the box's path.
    car.DisableGravity();
    car.SetPosition({-8.0f, -10.0f, 0.0f, 0.0f});
    car.SetLinearVelocity({30.0f, 0.0f, 0.0f, 0.0f});
    car.Enable();
    rig.Step(30);
    // The box starts at 30 and ends below 5 in x, having stopped short of the ball at x = 0.
    EXPECT_LT(car.GetLinearVelocity().x, 5.0f) << "stopped by the ball";
    EXPECT_LT(car.GetPosition().x, -2.5f);
    EXPECT_GT(ball->ballBody.GetPosition().x, 0.0f) << "which it gave a little push";
    // chassis is destroyed before car because it is the later local, so the body is unlinked from
    // it first.
    car.SetGeometry(nullptr);
}

TEST(krWreckingBall, DestroyedWithoutLeavingTheSceneTheSphereLeavesTheWorld)
{
    SwingingObjectsRig rig;
    // Built and added by hand rather than through Place, so no scene delete ever runs and the
    // destructor alone has to remove the sphere.
    auto* ball = new krWreckingBall(rig.game);
    ball->transform = &rig.objects.transforms.emplace_back(krMatrix34::Identity);
    ball->mesh = &rig.objects.render.meshes[0];
    ball->ReadParameters({});
    uint8_t unused = 0;
    krSendMessage<krSceneAdd>(*ball, unused);
    EXPECT_EQ(ball->ballShape.world, &rig.physics);
    krSphereGeometry probe(3.0f);
    probe.SetCategoryBits(0x204);
    probe.SetCollideBits(0x204);
    // The probe sits at the ball centre with radius 3 and bits that meet the ball's sphere.
    probe.SetPosition({0.0f, -10.0f, 0.0f, 0.0f});
    CollisionCounter counter;
    probe.receiver = &counter;
    rig.physics.CollideGeometry(&probe);
    EXPECT_GT(counter.collisions, 0);
    // Deleting without a scene delete must still take the sphere out of the space, or the next
    // collide would reach a freed object.
    delete ball;
    // The space holds nothing that is gone.
    counter.collisions = 0;
    rig.physics.CollideGeometry(&probe);
    EXPECT_EQ(counter.collisions, 0);
}
