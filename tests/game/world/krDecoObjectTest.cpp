/*
 * Tests krDecoObject, a decoration that follows a route of node indices through a ConnectionNet,
 * and also checks krFastInverseSqrt. Net builds the nodes from parallel lists of positions, speeds
 * and link indices. Deco attaches a net and a route and then calls OnGameReset, after which motion
 * can be stepped with Update. The tests cover turning and speeding up, the arrival radius with and
 * without a model box, link choice by the shared random generator, dead ends, non-finite or
 * out-of-range input, the proxy lap sent to a visibility box sink, the RenderPath debug lines, and
 * the entities an object brings into a scene.
 */
#include "game/world/krDecoObject.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/math/krFastInverseSqrt.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCamera.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/roadnets/krConnectionNet.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// A flat model whose box has half extents (1, 1, 1): r² = 3.
std::string BoxMesh()
{
    // Four points in the y = 0 plane make two triangles. halfExtents is set separately, so the box
    // is (1, 1, 1) even though the vertices are flat.
    meshfile::MeshLayout layout;
    layout.bufferSets.push_back(
        meshfile::PositionSet({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3}));
    layout.materials.push_back({"Stone.KRS", {}, {}});
    meshfile::Geometry geometry;
    geometry.halfExtents = {1.0f, 1.0f, 1.0f};
    geometry.groups.push_back({0, 0, 0, 4, 0, 6});
    layout.geometries.push_back(geometry);
    meshfile::SubMesh sub;
    sub.name = "Box";
    layout.subMeshes.push_back(sub);
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    return std::string(bytes.begin(), bytes.end());
}

// Nodes at the given positions and speeds; links[i] lists node i's links.
std::unique_ptr<ConnectionNet> Net(const std::vector<krVertex>& positions, const std::vector<float>& speeds,
                                   const std::vector<std::vector<int>>& links)
{
    // All nodes are made before any link pointer is taken, because a link may name a later node
    // and Resize fixes where every node lives.
    auto net = std::make_unique<ConnectionNet>();
    net->Nodes.Resize(uint32_t(positions.size()));
    for (uint32_t i = 0; i < positions.size(); ++i)
    {
        net->Nodes[i].Position = positions[i];
        net->Nodes[i].Speed = speeds[i];
        for (int link : links[i])
            net->Nodes[i].Links.push_back(&net->Nodes[uint32_t(link)]);
    }
    return net;
}

krUpdateData Step(float dt)
{
    return {{dt, 1.0f / dt, 1}, 0};
}

class krDecoObjectTest : public ::testing::Test
{
protected:
    // A static object without mesh data on the route 0, 1, 2.
    std::unique_ptr<krDecoObject> Deco(ConnectionNet& net, std::vector<int32_t> route = {0, 1, 2})
    {
        // No files exist for the name Z, so no model or effect loads.
        auto deco = std::make_unique<krDecoObject>(NoRunningGame(), nullptr, krString(u"Z"));
        deco->net = &net;
        deco->route = std::move(route);
        deco->OnGameReset();
        return deco;
    }

    void Update(krDecoObject& deco, float dt)
    {
        krUpdateData step = Step(dt);
        krSendMessage<krUpdate>(deco, step);
    }

    MemoryFileSystem files;
    ConsoleCapture console;
};

TEST(krFastInverseSqrt, TwoNewtonStepsInSinglePrecision)
{
    // The two refinement steps leave a small error: 1/invsqrt(1) comes to exactly 1.0000044 in
    // float.
    EXPECT_EQ(1.0f / krFastInverseSqrt(1.0f), 1.0000044f);
    EXPECT_NEAR(1.0f / krFastInverseSqrt(4.0f), 2.0000088f, 1e-6f);
    EXPECT_NEAR(1.0f / krFastInverseSqrt(2.0f), 1.4142135f, 1e-5f);
    // At zero the result must stay finite, so that multiplying by zero gives 0 rather than NaN.
    EXPECT_TRUE(std::isfinite(krFastInverseSqrt(0.0f)));
    EXPECT_EQ(0.0f * krFastInverseSqrt(0.0f), 0.0f);
}

TEST_F(krDecoObjectTest, TheAnimationFileChoosesTheSkinnedModelAndItsEffect)
{
    // Only B has a .KRA file. A has an effect file but no animation, so A gets a static model and
    // no effect.
    files.Put(u"FX\\A.xml", "<Effect/>");
    files.Put(u"FX\\B.xml", "<Effect/>");
    files.Put(u"Models\\B.KRA", "KR2");
    krDecoObject plain(NoRunningGame(), nullptr, krString(u"A"));
    EXPECT_NE(plain.GetStaticModel(), nullptr);
    EXPECT_EQ(plain.GetAnimatedModel(), nullptr);
    EXPECT_EQ(plain.GetEffect(), nullptr) << "an effect file alone gives no effect";
    krDecoObject animated(NoRunningGame(), nullptr, krString(u"B"));
    EXPECT_EQ(animated.GetStaticModel(), nullptr);
    ASSERT_NE(animated.GetAnimatedModel(), nullptr);
    EXPECT_FALSE(animated.GetAnimatedModel()->GetRootMotionFlag());
    ASSERT_NE(animated.GetEffect(), nullptr);
    const auto& effect = static_cast<const krEffectSystem&>(*animated.GetEffect());
    EXPECT_EQ(effect.GetFileName().View(), u"FX\\B.xml");
    EXPECT_FALSE(effect.GetAutoRelease());
    EXPECT_TRUE(animated.HandlesMessage(krPreRender::ClassId));
    EXPECT_TRUE(animated.HandlesMessage(krOcclusionData::ClassId));
    krRenderPhaseData phase{};
    // The animated object answers both the pre-render and the occlusion message with 1.
    EXPECT_EQ(krSendMessage<krPreRender>(animated, phase), 1);
    EXPECT_EQ(animated.HandleMessage(krOcclusionData::ClassId, nullptr, 0, 0, 0), 1);
}

TEST_F(krDecoObjectTest, TurnAndSpeedFactorsFollowTheStep)
{
    // Node 0 has speed 0 and nodes 1 and 2 have speed 4, all on the x axis, while the heading
    // starts along +z. Taken from the cases: dt 0.1 turns 45 degrees and adds 1 to speed. From dt
    // 0.2 on, the full 90 degrees is reached, and speed grows by 10 per second until it reaches
    // node speed 4.
    auto net = Net({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0, 4, 4}, {{1}, {2}, {}});
    const struct
    {
        float dt;
        float forwardX; // sin of the heading after one step from +z towards +x
        float speed;
    } cases[] = {{0.1f, 0.70710677f, 1.0f}, {0.2f, 1.0f, 2.0f}, {0.4f, 1.0f, 4.0f}, {1.0f, 1.0f, 4.0f}};
    for (const auto& c : cases)
    {
        auto deco = Deco(*net);
        deco->motion.orientation = krQuaternion::Identity;
        Update(*deco, c.dt);
        const krMatrix33 r = deco->motion.orientation.ToMatrix();
        EXPECT_NEAR(r.m[0][2], c.forwardX, 1e-4f) << c.dt;
        EXPECT_FLOAT_EQ(deco->motion.speed, c.speed) << c.dt;
        // Drawn half a turn about y: the model's -z looks along the heading.
        EXPECT_NEAR(deco->GetDrawingMatrix().m[0][2], -c.forwardX, 1e-4f) << c.dt;
    }
}

TEST_F(krDecoObjectTest, MovesAlongItsHeadingWithTheOldSpeed)
{
    // Speed rises from 0 to 2 in the first 0.1 s. The move uses the speed held before each step,
    // so z changes only in the second step: 2 × 0.1 = 0.2.
    auto net = Net({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, {0, 8, 8}, {{1}, {2}, {}});
    auto deco = Deco(*net);
    Update(*deco, 0.1f);
    EXPECT_FLOAT_EQ(deco->motion.position.z, 0.0f) << "speed 0 before the step";
    EXPECT_FLOAT_EQ(deco->motion.speed, 2.0f);
    Update(*deco, 0.1f);
    EXPECT_NEAR(deco->motion.position.z, 0.2f, 1e-5f);
    // The drawing matrix carries the same translation as the motion.
    EXPECT_NEAR(deco->GetDrawingMatrix().m[2][3], 0.2f, 1e-5f);
}

TEST_F(krDecoObjectTest, AFastObjectArrivesFromFurtherAway)
{
    auto net = Net({{0, 0, -100}, {0, 0, 0}, {0, 0, 50}}, {0, 0, 0}, {{1}, {2}, {}});
    for (const float speed : {1.0f, 10.0f})
    {
        auto deco = Deco(*net);
        deco->motion.position = {0, 0, -4};
        deco->motion.orientation = krQuaternion::Identity;
        deco->motion.speed = speed;
        // A 0.001 s step hardly moves the object, so d² stays just below 16 when arrival is
        // checked.
        Update(*deco, 0.001f);
        // d² is just under 16: 2 × 10 exceeds it, 2 × 1 does not.
        EXPECT_EQ(deco->motion.target, speed > 5.0f ? &net->Nodes[2] : &net->Nodes[1]) << speed;
    }
}

TEST_F(krDecoObjectTest, ArrivalTakesTheLinkTheGeneratorDraws)
{
    auto net = Net({{0, 0, -100}, {0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {0, 0, 9}}, {0, 0, 1, 2, 3},
                   {{1}, {2, 3, 4}, {}, {}, {}});
    auto deco = Deco(*net);
    // The object is 0.5 from node 1, close enough to arrive during this step.
    deco->motion.position = {0, 0, -0.5f};
    deco->motion.speed = 1.0f;
    SeedRandom(1);
    Update(*deco, 0.001f);
    // The first draw of seed 1 is 41: 41 % 3 = 2.
    EXPECT_EQ(deco->motion.target, &net->Nodes[4]);
}

TEST_F(krDecoObjectTest, TheModelBoxWidensTheArrival)
{
    files.Put(u"Models\\A.KRM", BoxMesh());
    auto net = Net({{0, 0, -100}, {0, 0, 0}, {0, 0, 50}}, {0, 0, 0}, {{1}, {2}, {}});
    krDecoObject deco(NoRunningGame(), nullptr, krString(u"A"));
    ASSERT_FLOAT_EQ(deco.GetLocalBox().halfExtents.x, 1.0f);
    deco.net = net.get();
    deco.route = {0, 1, 2};
    deco.OnGameReset();
    // Speed is 0 here, so only the model box can make this count as an arrival.
    deco.motion.position = {0, 0, -1.7f};
    Update(deco, 0.001f);
    EXPECT_EQ(deco.motion.target, &net->Nodes[2]) << "d² 2.89 under r² 3";
}

TEST_F(krDecoObjectTest, ADeadEndSendsTheObjectBackAndLaterRouteEntriesDoNotCount)
{
    // Node 1 has no links, which makes it a dead end, and node 2 lies far off. Whether the route's
    // third entry is valid or not, the outcome must be the same.
    auto net = Net({{0, 0, 0}, {0, 0, 0.01f}, {5, 5, 5}}, {3, 6, 9}, {{1}, {}, {}});
    for (const int32_t third : {2, 9999})
    {
        auto deco = Deco(*net, {0, 1, third});
        deco->motion.speed = 5.0f;
        Update(*deco, 0.1f);
        EXPECT_EQ(deco->motion.target, &net->Nodes[1]);
        EXPECT_FLOAT_EQ(deco->motion.position.z, 0.0f) << "back at the start";
        EXPECT_FLOAT_EQ(deco->motion.speed, 1.5f) << "from 0 towards 6 by 0.25";
    }
}

TEST_F(krDecoObjectTest, HostileRoutesAndNodesKeepTheObjectFinite)
{
    const struct
    {
        const char* what;
        std::vector<krVertex> positions;
        std::vector<float> speeds;
        std::vector<int32_t> route;
    } cases[] = {
        {"first two nodes coincide", {{1, 2, 3}, {1, 2, 3}, {9, 2, 3}}, {0, 1, 1}, {0, 1, 2}},
        {"NaN node speeds", {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}, {NAN, NAN, NAN}, {0, 1, 2}},
        {"route outside the net", {{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}, {1, 1, 1}, {0, 7, 2}},
    };
    for (const auto& c : cases)
    {
        // Each net links 0→1→2→0, so the object never runs out of route. Fifty steps of 0.1 s
        // cover five seconds.
        auto net = Net(c.positions, c.speeds, {{1}, {2}, {0}});
        auto deco = Deco(*net, c.route);
        for (int i = 0; i < 50; ++i)
            Update(*deco, 0.1f);
        const krQuaternion& q = deco->motion.orientation;
        // Summing the components tests them all at once: a single NaN or infinity makes the sum
        // non-finite.
        EXPECT_TRUE(std::isfinite(q.x + q.y + q.z + q.w)) << c.what;
        EXPECT_TRUE(std::isfinite(deco->motion.speed)) << c.what;
        const krVertex& p = deco->motion.position;
        EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << c.what;
    }
}

// Keeps the boxes it is given.
class DecoBoxSink : public krVisBoxSink
{
public:
    void AddBox(const krMatrix34& world) override { boxes.push_back(world); }
    std::vector<krMatrix34> boxes;
};

TEST_F(krDecoObjectTest, TheProxyLapLeavesTheObjectAndTheGeneratorAsTheyWere)
{
    auto net =
        Net({{0, 0, -20}, {0, 0, -30}, {5, 0, -30}, {0, 0, -40}}, {0, 5, 5, 5}, {{1}, {2, 3}, {1}, {}});
    auto deco = Deco(*net, {0, 1, 2, 3});
    for (int i = 0; i < 7; ++i)
        Update(*deco, 0.1f);
    const krDecoMotion before = deco->motion;
    // Seeding just before the render means any draw made during the lap shows up as a changed
    // state.
    SeedRandom(77);
    const uint32_t generator = GetRandomState();
    DecoBoxSink sink;
    krVisRenderData request{nullptr, 0, 0, &sink};
    krSendMessage<krVisRender>(*deco, request);
    EXPECT_EQ(GetRandomState(), generator);
    EXPECT_EQ(deco->motion.target, before.target);
    EXPECT_EQ(deco->motion.position.z, before.position.z);
    EXPECT_EQ(deco->motion.speed, before.speed);
    EXPECT_FALSE(sink.boxes.empty());
    EXPECT_LE(sink.boxes.size(), 16u) << "four boxes a route node at the most";
}

TEST_F(krDecoObjectTest, TheProxyLapKeepsToTheCameraAndNeedsASink)
{
    // A lap that never comes back to its start ends on the box budget.
    auto net = Net({{0, 0, -20}, {0, 0, -30}, {0, 0, -40}, {0, 0, -50}}, {5, 5, 5, 5}, {{1}, {2}, {3}, {2}});
    auto deco = Deco(*net, {0, 1, 2});
    DecoBoxSink all, inView;
    krVisRenderData everywhere{nullptr, 0, 0, &all};
    krSendMessage<krVisRender>(*deco, everywhere);
    // The lap never returns to node 0, so it stops at the box budget with twelve boxes.
    EXPECT_EQ(all.boxes.size(), 12u);
    krCamera camera;
    const int32_t rect[4] = {0, 0, 640, 480};
    camera.SetViewport(rect);
    // The camera is placed at z = -35 among the nodes, so part of the lap falls outside its view.
    camera.position = {0, 0, -35};
    camera.Update();
    krVisRenderData viewed{&camera, 0, 0, &inView};
    krSendMessage<krVisRender>(*deco, viewed);
    EXPECT_LT(inView.boxes.size(), all.boxes.size());
    // A request with no sink must still be handled. Nothing is checked after this send.
    krVisRenderData noSink{&camera, 0, 0};
    krSendMessage<krVisRender>(*deco, noSink);
}

TEST_F(krDecoObjectTest, TheVisibilityTestAnswersForTheModelBox)
{
    files.Put(u"Models\\A.KRM", BoxMesh());
    // With all speeds 0 the object stays at node 0 (z = -20), in front of the default camera.
    // Moved to z = 50, it is behind the camera.
    auto net = Net({{0, 0, -20}, {0, 0, -30}, {0, 0, -40}}, {0, 0, 0}, {{1}, {2}, {}});
    krDecoObject deco(NoRunningGame(), nullptr, krString(u"A"));
    deco.net = net.get();
    deco.route = {0, 1, 2};
    deco.OnGameReset();
    Update(deco, 0.1f);
    krCamera camera;
    const int32_t rect[4] = {0, 0, 640, 480};
    camera.SetViewport(rect);
    camera.Update();
    krVisTest test;
    test.camera = &camera;
    krSendMessage<krVisTest>(deco, test);
    EXPECT_EQ(test.visible, 1);
    deco.motion.position = {0, 0, 50};
    Update(deco, 0.1f);
    krSendMessage<krVisTest>(deco, test);
    EXPECT_EQ(test.visible, 0) << "behind the camera";
}

TEST_F(krDecoObjectTest, RenderPathDrawsTheWholeNetForEveryObject)
{
    // Three nodes form a loop, and two objects share the net, so each object draws the whole net.
    auto net = Net({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}, {1, 1, 1}, {{1}, {2}, {0}});
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    auto first = Deco(*net);
    auto second = Deco(*net);
    krRenderContext render;
    render.passBit = 1;
    const auto linesDrawn = [&]
    {
        video.lines.clear();
        video.lists.clear();
        krSendMessage<krRender>(*first, render);
        krSendMessage<krRender>(*second, render);
        return video.lines.size();
    };
    // The variable must be unset here, or the absent case would not really be tested.
    ASSERT_FALSE(krVariables.HasW(u"RenderPath"));
    EXPECT_EQ(linesDrawn(), 0u) << "absent";
    krVariables.Set(krString(u"RenderPath"), krString(u"0"));
    EXPECT_EQ(linesDrawn(), 0u);
    krVariables.Set(krString(u"RenderPath"), krString(u"2"));
    EXPECT_EQ(linesDrawn(), 6u) << "the markers of the net's three nodes, once per object";
    EXPECT_EQ(video.lines[1].from.z, 5.0f);
    EXPECT_EQ(video.lines[1].to.y, 20.0f);
    ASSERT_EQ(video.lists.size(), 2u);
    EXPECT_EQ(video.lists[0].points.size(), 12u) << "each marker again and the three links";
    EXPECT_EQ(video.lists[0].points[3].x, 0.0f);
    EXPECT_EQ(video.lists[0].points[3].z, 5.0f) << "the first link";
    krVariables.Set(krString(u"RenderPath"), krString(u"0"));
    // Resets the variable and removes the recording video, so later tests see neither.
    krEngine::Global().ReleaseDevices();
}

TEST_F(krDecoObjectTest, ModelAndEffectJoinTheSceneAndGoWithTheObject)
{
    files.Put(u"Models\\B.KRA", "KR2");
    auto net = Net({{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}, {1, 1, 1}, {{1}, {2}, {0}});
    {
        krNetScene scene;
        auto plainOwned = std::make_unique<krDecoObject>(NoRunningGame(), nullptr, krString(u"A"));
        auto* plain = plainOwned.get();
        plain->net = net.get();
        plain->route = {0, 1, 2};
        auto animatedOwned = std::make_unique<krDecoObject>(NoRunningGame(), nullptr, krString(u"B"));
        auto* animated = animatedOwned.get();
        animated->net = net.get();
        animated->route = {0, 1, 2};
        scene.AddEntity(std::move(plainOwned));
        scene.AddEntity(std::move(animatedOwned));
        // The count includes the entities the objects brought with them, as well as the two
        // objects.
        EXPECT_EQ(scene.GetEntityCount(), 4);
        EXPECT_EQ(plain->GetStaticModel()->GetOwnerScene(), &scene);
        auto* effect = static_cast<krEffectSystem*>(animated->GetEffect());
        // Clearing the transform shows that the update places the effect.
        effect->transform = krMatrix34{};
        Update(*animated, 0.1f);
        EXPECT_EQ(effect->transform.m[1][1], 1.0f) << "placed";
        scene.DeleteEntity(animated, false);
        EXPECT_EQ(scene.GetEntityCount(), 2) << "the effect went with its object";
        // The teardown deletes the model before the object hears of it.
    }
    krNetScene scene;
    auto* plain =
        krAddToScene(scene, std::make_unique<krDecoObject>(NoRunningGame(), nullptr, krString(u"A")));
    // Detaching leaves ownership with the test, which is why it deletes the object below.
    scene.DetachEntity(plain, false);
    EXPECT_EQ(scene.GetEntityCount(), 0) << "the model leaves with it";
    delete plain;
}

} // namespace
