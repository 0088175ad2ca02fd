/*
 * Tests the show-model action node through ModelRig, which adds the node, pre-caches it and swaps
 * its model's mesh for a FakeMesh that records each draw with its world matrix. Helper receivers
 * answer the node's questions: ModelTargets gives target ids and a pose, ModelCar gives a pose
 * with health, and ModelProp gives only a position. The tests cover when the model joins and
 * leaves the scene, how it sits on the first acceptable target, which targets are drawn, how a
 * script name runs, how orientation messages move the node, teardown in several orders, and the
 * record versions.
 */
#include "game/missions/actions/krShowModel.h"

#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krPlayMusic.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krCamera.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

using mission::DumpBuilder;

// √½ is the cosine and sine of 45°, so kTurned turns 90° about y.
constexpr float kQuarter = 0.70710677f;
// A quarter turn about the vertical.
constexpr krQuaternion kTurned{0.0f, kQuarter, 0.0f, kQuarter};

// Answers target questions with its ids.
class ModelTargets : public TestRelay
{
    KR_CLASS(ModelTargets, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<ModelTargets>& messages)
    {
        messages.Handle<krGetTriggerTarget, &ModelTargets::OnTargets>();
        messages.Handle<krTriggerOrientation, &ModelTargets::OnPose>();
    }
    // Replaces any list already in the payload with ids.
    void OnTargets(krTriggerTargets& targets) { targets = ids; }
    // This pose is where the editor render draws the link node.
    void OnPose(krTriggerOrientationData& pose)
    {
        pose.position = position;
        pose.orientation = orientation;
    }
    std::vector<int32_t> ids;
    krVertex position;
    krQuaternion orientation;
};

// A car as target questions see it: a pose and its health.
class ModelCar : public krMessageReceiver
{
    KR_CLASS(ModelCar, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ModelCar>& messages)
    {
        messages.Handle<krTargetMessage, &ModelCar::OnTarget>();
    }
    // A car with health 0 and a nonzero maxHealth counts as destroyed and is skipped, as the
    // placement and draw tests show.
    void OnTarget(krTargetMessageData& target)
    {
        target.position = position;
        target.orientation = orientation;
        target.health = health;
        target.maxHealth = maxHealth;
    }
    krVertex position;
    krQuaternion orientation;
    // With 50 of 100 a car counts as alive.
    float health = 50.0f;
    float maxHealth = 100.0f;
};

// Answers only where it stands.
class ModelProp : public krMessageReceiver
{
    KR_CLASS(ModelProp, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ModelProp>& messages)
    {
        messages.Handle<krOrientation, &ModelProp::OnPose>();
    }
    // Only the position is set, so in the placement test the rotation comes from the node's turn
    // alone.
    void OnPose(krOrientationData& pose) { pose.position = position; }
    krVertex position;
};

class ModelRig : public MissionRig
{
public:
    // A pre-cached node whose model draws through a recording mesh.
    krShowModel* Node()
    {
        auto* node = Add<krShowModel>();
        Send<krTriggerPreCache>(*node);
        // SetMesh gives the FakeMesh to the model and returns it; the rig keeps the pointer to
        // read the recorded draws.
        mesh = static_cast<FakeMesh*>(node->model->SetMesh(node, std::make_unique<FakeMesh>()));
        // A half-extent of 1 gives the mesh a bounding box that the camera test can cull.
        mesh->bounds.halfExtents = {1.0f, 1.0f, 1.0f, 0.0f};
        return node;
    }
    template <class M> void Send(krMessageReceiver& node)
    {
        typename M::Payload unused{};
        krSendMessage<M>(node, unused);
    }
    template <class T> T* Entity()
    {
        // Puts a plain receiver in the scene and returns it, so target queries can find it by
        // entity id.
        auto* entity = krAddToScene(scene, std::make_unique<T>());
        return entity;
    }
    void Fire(krTrigger& node)
    {
        int32_t instigator = 4;
        krSendMessage<krTriggerMessage>(node, instigator);
    }
    krMatrix34 Placed(krShowModel& node)
    {
        krUpdateData step{};
        // A zero-length update makes the node place its model; the matrix read back is what that
        // update set.
        krSendMessage<krUpdate>(node, step);
        return node.model->GetMatrix();
    }
    size_t Draws(krShowModel& node, krCamera* camera = nullptr)
    {
        mesh->draws.clear();
        krRenderContext render;
        render.camera = camera;
        // The draw test sets the mesh's style mask to 2 to show that a mask sharing no bit with
        // this pass bit draws nothing.
        render.passBit = 1;
        krSendMessage<krRender>(node, render);
        return mesh->draws.size();
    }

    FakeMesh* mesh = nullptr;
};

// Compares the rotation block with r to within 1e-5 and the last column with t to within 1e-3;
// (&t.x)[row] reads x, y and z in turn as consecutive floats.
void ExpectPlacement(const krMatrix34& m, const krVertex& t, const krMatrix33& r)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(m.m[row][column], r.m[row][column], 1e-5f) << row << column;
        EXPECT_NEAR(m.m[row][3], (&t.x)[row], 1e-3f) << row;
    }
}

TEST(krShowModel, ANewNodeShowsTheArrowAtItsOwnPlaceOnceFiredAndAgainAfterAReset)
{
    ModelRig rig;
    auto* fresh = rig.Add<krShowModel>();
    // The defaults are the arrow model and the identity rotation.
    EXPECT_EQ(fresh->modelName.View(), std::u16string_view(u"Models\\Arrow.KRM"));
    EXPECT_EQ(fresh->rotation.w, 1.0f);
    // Before any pre-cache a firing still marks the node shown, but there is no model to add, so
    // the id stays 0.
    rig.Fire(*fresh);
    EXPECT_EQ(fresh->shown, 1);
    EXPECT_EQ(fresh->model.GetId(), 0) << "no model before pre-cache";
    krUpdateData step{};
    krSendMessage<krUpdate>(*fresh, step);
    krRenderContext render;
    krSendMessage<krRender>(*fresh, render);
    EXPECT_EQ(fresh->model.Get(), nullptr) << "nothing is touched without a model";

    krShowModel* node = rig.Node();
    krAdvancedMesh* model = node->model.Get();
    node->position = {1.0f, 2.0f, 3.0f, 0.0f};
    TestRelay* next = rig.Add<TestRelay>();
    node->links = {next->GetEntityId()};
    EXPECT_EQ(rig.Draws(*node), 0u) << "not shown yet";
    rig.Send<krTriggerPreCache>(*node);
    EXPECT_EQ(node->model.Get(), model) << "a second pre-cache keeps the model";
    // The firing adds the model to the scene under a new id.
    rig.Fire(*node);
    const int32_t id = node->model.GetId();
    EXPECT_EQ(rig.scene.GetEntity(id), model);
    rig.Fire(*node);
    EXPECT_EQ(node->model.GetId(), id) << "left where it is";
    // Each firing passes instigator 4 on to the links, including the one that left the model where
    // it was.
    EXPECT_EQ(next->heard, (std::vector<int32_t>{4, 4}));
    // The update places the model at the node's position (y = 2), and the draw uses the same
    // matrix (z = 3).
    EXPECT_EQ(rig.Placed(*node).m[1][3], 2.0f);
    ASSERT_EQ(rig.Draws(*node), 1u);
    EXPECT_EQ(rig.mesh->draws[0].world.m[2][3], 3.0f);

    rig.Send<krTriggerReset>(*node);
    EXPECT_EQ(node->model.GetId(), 0);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    EXPECT_EQ(node->model.Get(), model) << "kept for the next firing";
    EXPECT_EQ(rig.Draws(*node), 0u);
    rig.Fire(*node);
    EXPECT_NE(node->model.GetId(), 0);

    // With enabled at 0 the reset still leaves id and shown at 0, and the firing after it does not
    // show the model again.
    node->enabled = 0;
    rig.Send<krTriggerReset>(*node);
    rig.Fire(*node);
    EXPECT_EQ(node->model.GetId(), 0) << "a disabled node changes nothing";
    EXPECT_EQ(node->shown, 0);
}

TEST(krShowModel, ItStandsOnTheFirstTargetThatIsNotADestroyedCarAsLTimesW)
{
    ModelRig rig;
    krShowModel* node = rig.Node();
    ModelTargets* link = rig.Add<ModelTargets>();
    node->targetLinks = {link->GetEntityId()};
    // With no targets the update gives the identity matrix, and the node's position is still zero
    // here.
    EXPECT_EQ(rig.Placed(*node).m[0][0], 1.0f) << "no targets: the identity";
    EXPECT_EQ(rig.Placed(*node).m[0][3], 0.0f);

    auto* wreck = rig.Entity<ModelCar>();
    // Health 0 out of 100 makes the first car a wreck, so the second car is chosen.
    wreck->health = 0.0f;
    auto* car = rig.Entity<ModelCar>();
    car->position = {10.0f, 0.0f, 0.0f, 0.0f};
    car->orientation = kTurned;
    node->position = {0.0f, 2.0f, 0.0f, 0.0f};
    link->ids = {wreck->GetEntityId(), car->GetEntityId()};
    // The node's offset (0, 2, 0) plus the car's (10, 0, 0) gives (10, 2, 0), and the rotation is
    // the car's turn.
    ExpectPlacement(rig.Placed(*node), {10.0f, 2.0f, 0.0f, 0.0f}, kTurned.ToMatrix());

    wreck->maxHealth = 0.0f; // health 0 of nothing is no wreck
    wreck->position = {-5.0f, 0.0f, 0.0f, 0.0f};
    // The wreck now counts, and as the first target its x of -5 wins.
    EXPECT_NEAR(rig.Placed(*node).m[0][3], -5.0f, 1e-5f);

    // The node's own turn carries the target's position about the origin.
    auto* prop = rig.Entity<ModelProp>();
    prop->position = {1000.0f, 0.0f, 0.0f, 0.0f};
    link->ids = {prop->GetEntityId()};
    node->position = {};
    node->rotation = kTurned;
    // kTurned carries (1000, 0, 0) to (0, 0, -1000).
    ExpectPlacement(rig.Placed(*node), {0.0f, 0.0f, -1000.0f, 0.0f}, kTurned.ToMatrix());
}

TEST(krShowModel, EveryAcceptableTargetInViewIsDrawn)
{
    ModelRig rig;
    krShowModel* node = rig.Node();
    ModelTargets* link = rig.Add<ModelTargets>();
    ModelTargets* empty = rig.Add<ModelTargets>();
    // The first link answers with no ids, and the second supplies the targets.
    node->targetLinks = {empty->GetEntityId(), link->GetEntityId()};
    rig.Fire(*node);
    EXPECT_EQ(rig.Draws(*node), 0u) << "no targets, nothing drawn";

    auto* ahead = rig.Entity<ModelCar>();
    auto* behind = rig.Entity<ModelCar>();
    auto* wreck = rig.Entity<ModelCar>();
    ahead->position = {0.0f, 0.0f, 50.0f, 0.0f};
    behind->position = {0.0f, 0.0f, -50.0f, 0.0f};
    wreck->health = 0.0f;
    link->ids = {ahead->GetEntityId(), wreck->GetEntityId(), behind->GetEntityId(), 0x7FFF0000};
    EXPECT_EQ(rig.Draws(*node), 3u)
        << "without a camera every target but the wreck, and the lost one in place";

    // Without the lost id two cars remain, 50 units ahead and 50 behind along z, and the camera
    // sees only one of them.
    link->ids.pop_back();
    krCamera camera;
    camera.SetNearClip(1.0f);
    camera.SetFarClip(1000.0f);
    camera.SetFov(1.0f);
    camera.Update();
    EXPECT_EQ(rig.Draws(*node, &camera), 1u) << "only what the camera sees";
    // Mask 2 shares no bit with the rig's pass bit 1.
    rig.mesh->styleMask = 2;
    EXPECT_EQ(rig.Draws(*node), 0u) << "not in this pass";

    // The editor draws every target-link node's pose, shown or not.
    rig.mesh->styleMask = 1;
    // After the reset the node is no longer shown, yet krTriggerRender still draws one pose per
    // target-link node; the second sits at the link's x of 7.
    rig.Send<krTriggerReset>(*node);
    link->position = {7.0f, 0.0f, 0.0f, 0.0f};
    rig.mesh->draws.clear();
    rig.Send<krTriggerRender>(*node);
    ASSERT_EQ(rig.mesh->draws.size(), 2u);
    EXPECT_EQ(rig.mesh->draws[1].world.m[0][3], 7.0f);
}

TEST(krShowModel, AReturnNameIsAScriptExpressionRunAtEveryPreCache)
{
    // An 8 MiB script host (8 << 20 bytes) is made the global scriptHost for this test, and the
    // old host is put back at the end.
    krLuaHost host{size_t(8) << 20};
    krLuaHost* saved = std::exchange(scriptHost, &host);
    // Each name and the file the pre-cache then looks for. A leading return, in either case, makes
    // the name a Lua expression whose result names the file. Nil and a raised error give an empty
    // name, and return inside a path is just part of the file name.
    const struct
    {
        const char16_t* name;
        const char16_t* file;
    } cases[] = {
        {u"return 'Models\\\\A.KRM'", u"Models\\A.KRM"},
        {u"RETURN 5", u"5"},
        {u"return nil", u""},
        {u"return error('x')", u""},
        {u"Models\\return.KRM", u"Models\\return.KRM"},
    };
    for (const auto& c : cases)
    {
        ModelRig rig;
        ConsoleCapture console;
        auto* node = rig.Add<krShowModel>();
        node->modelName = krString(c.name);
        rig.Send<krTriggerPreCache>(*node);
        // No model files exist, so each pre-cache reports once the file it tried.
        const std::u16string missing = u"^1" + std::u16string(c.file) + u"^7 not found";
        EXPECT_EQ(console.Count(missing), 1) << std::string(krString(c.name).ToUtf8());
        EXPECT_EQ(node->modelName.View(), std::u16string_view(c.name)) << "the expression is kept";
        // The expression leaves nothing on the Lua stack, whether it fails or not.
        EXPECT_EQ(lua_gettop(host.GetState()), 0);
    }
    scriptHost = saved;
}

TEST(krShowModel, TheOrientationMessageMovesAndTurnsTheNode)
{
    ModelRig rig;
    auto* node = rig.Add<krShowModel>();
    // The w of 9 shows that the move adds only x, y and z.
    node->position = {1.0f, 2.0f, 3.0f, 9.0f};
    krOrientationMessageData move{{1.0f, 0.0f, 0.0f, 0.0f}, krQuaternion::Identity};
    krSendMessage<krOrientationMessage>(*node, move);
    EXPECT_EQ(node->position.x, 2.0f);
    EXPECT_EQ(node->position.w, 9.0f);
    EXPECT_EQ(node->rotation.w, 1.0f);
    node->rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    // In the formula below, (a, b, c, d) is the message's quaternion and (x, y, z, w) is the
    // node's old rotation, so the new rotation is the message's turn times the old one.
    krOrientationMessageData turn{{}, {0.5f, -0.5f, 0.25f, 0.75f}};
    krSendMessage<krOrientationMessage>(*node, turn);
    // x' = dx + aw + bz - cy, y' = dy - az + bw + cx, z' = dz + ay - bx + cw, w' = dw - ax - by - cz.
    EXPECT_FLOAT_EQ(node->rotation.x, 0.75f * 0.1f + 0.5f * 0.9f - 0.5f * 0.3f - 0.25f * 0.2f);
    EXPECT_FLOAT_EQ(node->rotation.y, 0.75f * 0.2f - 0.5f * 0.3f - 0.5f * 0.9f + 0.25f * 0.1f);
    EXPECT_FLOAT_EQ(node->rotation.z, 0.75f * 0.3f + 0.5f * 0.2f + 0.5f * 0.1f + 0.25f * 0.9f);
    EXPECT_FLOAT_EQ(node->rotation.w, 0.75f * 0.9f - 0.5f * 0.1f + 0.5f * 0.2f - 0.25f * 0.3f);
    // The node then reports its moved position and new rotation to trigger orientation questions.
    krTriggerOrientationData pose{};
    krSendMessage<krTriggerOrientation>(*node, pose);
    EXPECT_EQ(pose.position.x, 2.0f);
    EXPECT_EQ(pose.orientation.w, node->rotation.w);
}

TEST(krShowModel, TheModelGoesWithTheNodeInEveryOrder)
{
    // Order 0 destroys a pre-cached node that was never fired, 1 a fired node, 2 a node fired and
    // then reset, and 3 a fired node while the scene is iterating.
    for (int order = 0; order < 4; ++order)
    {
        ModelRig rig;
        krShowModel* node = rig.Node();
        if (order >= 1) rig.Fire(*node);
        if (order == 2) rig.Send<krTriggerReset>(*node);
        if (order == 3)
        {
            // During iteration the destroy clears the model id at once; the entity count is
            // checked only after EndIteration.
            rig.scene.BeginIteration();
            rig.Send<krTriggerDestroy>(*node);
            EXPECT_EQ(node->model.GetId(), 0);
            rig.scene.EndIteration();
        }
        else
            rig.Send<krTriggerDestroy>(*node);
        // Neither the node nor its model may be left in the scene.
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << order;
    }
    // A scene taken down with the model in it.
    {
        // This block has no expectations: the rig must simply finish tearing down a scene that
        // holds a shown model.
        ModelRig rig;
        rig.Fire(*rig.Node());
    }
}

TEST(krShowModel, RecordsOfVersions15And79)
{
    // Before version 16 the target is a single reference, new or null, with no count. From 16 a
    // count comes before the target objects, and from 80 the position has a fourth float.
    const auto record = [](int32_t version, bool target)
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, krShowModel::ClassId).String(u"Models\\Flag.KRM").Int8(1);
        if (version >= 16) dump.Int32(target ? 1 : 0);
        if (target)
            dump.NewObject(1, TestRelay::ClassId).BasePart(0);
        else if (version < 16)
            dump.NullReference(1);
        dump.Float(1).Float(2).Float(3);
        if (version >= 80) dump.Float(4);
        return dump.Float(0).Float(0).Float(0).Float(1).BasePart(0).Bytes();
    };
    const struct
    {
        int32_t version;
        bool target;
    } cases[] = {{15, false}, {15, true}, {79, true}, {86, true}};
    for (const auto& c : cases)
    {
        MissionRig rig;
        rig.Load(record(c.version, c.target));
        krShowModel* node = rig.Get<krShowModel>(0x10000);
        ASSERT_NE(node, nullptr) << c.version;
        EXPECT_EQ(node->targetLinks.size(), c.target ? 1u : 0u) << c.version;
        EXPECT_EQ(node->collision, 1);
        EXPECT_EQ(node->position.z, 3.0f);
        // Versions before 80 leave w at 0.
        EXPECT_EQ(node->position.w, c.version >= 80 ? 4.0f : 0.0f);
        EXPECT_EQ(node->rotation.w, 1.0f);
        // Whatever version was read, the save writes the version-86 layout, with the count and
        // four position floats.
        DumpBuilder now;
        now.Header(86, 1).NewObject(0, krShowModel::ClassId).String(u"Models\\Flag.KRM").Int8(1);
        now.Int32(c.target ? 1 : 0);
        if (c.target) now.NewObject(1, TestRelay::ClassId).BasePart(0);
        now.Float(1)
            .Float(2)
            .Float(3)
            .Float(c.version >= 80 ? 4.0f : 0.0f)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(1);
        EXPECT_EQ(rig.Save({0x10000}), now.BasePart(0).Bytes()) << c.version;
    }
    MissionRig rig;
    const std::vector<uint8_t> defaults = rig.Save({rig.Add<krShowModel>()->GetEntityId()});
    DumpBuilder expected;
    // The default record has the arrow model, collision 0, no targets, a zero position and the
    // identity rotation (w = 1).
    expected.Header(86, 1).NewObject(0, krShowModel::ClassId).String(u"Models\\Arrow.KRM").Int8(0).Int32(0);
    expected.Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(1).BasePart(0);
    EXPECT_EQ(defaults, expected.Bytes());
}

TEST(krShowModel, DamagedCountsAndNamesOfTheMediaRecordsAreReadingErrors)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> dumps;
    // Counts of -1 and 2 with nothing after them must both fail the read.
    for (const int32_t count : {-1, int32_t(0xFFFFFFFF), 2})
        dumps.emplace_back("model targets " + std::to_string(count), DumpBuilder()
                                                                         .Header(86, 1)
                                                                         .NewObject(0, krShowModel::ClassId)
                                                                         .String(u"Models\\Arrow.KRM")
                                                                         .Int8(0)
                                                                         .Int32(count)
                                                                         .Bytes());
    // A model name that claims 99 characters but has only three.
    dumps.emplace_back(
        "model name",
        DumpBuilder().Header(86, 1).NewObject(0, krShowModel::ClassId).StringLength(99, "Mod").Bytes());
    // A sound pattern whose length is 0x7FFFFFFF, the largest int32.
    dumps.emplace_back("sound pattern", DumpBuilder()
                                            .Header(86, 1)
                                            .NewObject(0, krCreateSound::ClassId)
                                            .NullReference(1)
                                            .StringLength(0x7FFFFFFF, "Boom*")
                                            .Bytes());
    // A music name that claims 12 characters but has two.
    dumps.emplace_back(
        "music name",
        DumpBuilder().Header(86, 1).NewObject(0, krPlayMusic::ClassId).StringLength(12, "Mu").Bytes());
    for (const auto& [name, bytes] : dumps)
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(bytes).empty()) << name;
        EXPECT_EQ(console.Count(u"Reading error in"), 1) << name;
        // A failed record must leave no entity behind.
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << name;
    }
}

} // namespace
