/*
 * Tests the camera node by building a three-node script (a 3x4 matrix, a real and the camera) and
 * loading it into the rig's stage, whose camera host is TestCameras. Each test drives the exported
 * Activate and Deactivate call-ins and ticks the scheduler. It then checks what TestCameras
 * recorded: the poses, the placement count and the scripted-camera slot. An active node takes the
 * slot and places every player camera on each processed tick. Deactivate places them once more,
 * and releases the slot only while the node still holds it.
 */
#include "tests/engine/vscript/krScriptFileFixtures.h"
#include "tests/engine/vscript/krScriptTestRig.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{

class ScriptCameraNodeTest : public ScriptTest
{
public:
    // A camera node (record 3) with its Matrix from a 3x4 matrix node and its
    // FOV from a real; "Activate" and "Deactivate" are exported.
    krScriptMain& LoadCamera(const krMatrix34& pose, float fov)
    {
        XscBuilder file;
        file.ExportCallIn("Activate", 3, 0).ExportCallIn("Deactivate", 3, 1);
        file.Node("krScriptMatrix34").Matrix(pose.m);
        file.Node("krScriptReal").Float(fov);
        // Records count from 1 in the order Node is called, so the camera is record 3; each Ref
        // names the record it is fed from, and the real is read through its GetReal pin.
        file.Node("krScriptCamera").Ref(1, 2).Ref(2, scriptpin::kNumberGetReal);
        return Load(file);
    }
};

// Compares each component within 1e-4, so small rounding from the matrix-to-quaternion conversion
// passes; q and -q count as different.
MATCHER_P(QuaternionNear, expected, "")
{
    return std::fabs(arg.x - expected.x) < 1e-4f && std::fabs(arg.y - expected.y) < 1e-4f &&
           std::fabs(arg.z - expected.z) < 1e-4f && std::fabs(arg.w - expected.w) < 1e-4f;
}

// Identity rotation moved to (0, 10, -20) with a fourth component of 0, which the test checks as
// position.w.
const krMatrix34 kAbove = krMatrix34::FromRotation(krMatrix33::Identity, {0.0f, 10.0f, -20.0f, 0.0f});

TEST_F(ScriptCameraNodeTest, WhileActiveItPlacesEveryPlayerCameraEachStep)
{
    for (const size_t players : {0u, 1u, 2u})
    {
        SCOPED_TRACE(players);
        cameras.Reset(players);
        krScriptMain& script = LoadCamera(kAbove, 1.0f);
        // Each pass loads a fresh script on the same scheduler, so expected ticks are taken
        // relative to the tick it starts at.
        const uint32_t base = scheduler.CurrentTick();
        TickUntil(base + 50);
        // Activation takes the slot at once, before any tick is processed.
        Call(script, u"Activate");
        EXPECT_NE(cameras.slot, nullptr);
        // Processes ticks base+50, 51 and 52, so each camera is placed three times and its last
        // stamp is base+52.
        Tick(3);
        // With 0 players nothing is placed and the pose loop below does not run.
        EXPECT_EQ(cameras.placed, 3 * players);
        for (const TestCameras::Pose& placed : cameras.poses)
        {
            EXPECT_EQ(placed.tick, base + 52);
            EXPECT_EQ(placed.position.x, 0.0f);
            EXPECT_EQ(placed.position.y, 10.0f);
            EXPECT_EQ(placed.position.z, -20.0f);
            EXPECT_EQ(placed.position.w, 0.0f);
            EXPECT_THAT(placed.orientation, QuaternionNear(krQuaternion::Identity));
            EXPECT_EQ(placed.fov, 1.0f);
        }
        // Once more at Deactivate, then never again.
        Call(script, u"Deactivate");
        EXPECT_EQ(cameras.slot, nullptr);
        Tick(3);
        // The three ticks after Deactivate add nothing, so the count stays at four per player.
        EXPECT_EQ(cameras.placed, 4 * players);
    }
}

// The camera holds the rotation from the world into its view.
TEST_F(ScriptCameraNodeTest, TheCameraTurnsTheOtherWayThanTheMatrix)
{
    // A quarter turn about Y with no translation; the expected quaternion is the quarter turn
    // about Y with the opposite sign.
    const krMatrix33 turnY{{{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}}};
    cameras.Reset(1);
    krScriptMain& script = LoadCamera(krMatrix34::FromRotation(turnY, {}), 0.5f);
    Call(script, u"Activate");
    Tick();
    EXPECT_THAT(cameras.poses[0].orientation,
                QuaternionNear(krQuaternion{0.0f, -0.70710677f, 0.0f, 0.70710677f}));
}

TEST_F(ScriptCameraNodeTest, ItKeepsOneUpdateAndLeavesTheSlotToAnotherOwner)
{
    cameras.Reset(1);
    krScriptMain& script = LoadCamera(kAbove, 1.0f);
    Call(script, u"Activate");
    // A second Activate does not add a second update: two ticks give two placements, not four.
    Call(script, u"Activate");
    Tick(2);
    EXPECT_EQ(cameras.placed, 2u);
    const int other = 0;
    // Another owner takes the slot, so the Deactivate below places once but must leave that owner
    // in place.
    cameras.slot = &other;
    Call(script, u"Deactivate");
    EXPECT_EQ(cameras.slot, &other);
    EXPECT_EQ(cameras.placed, 3u);
    // The second Deactivate and the two ticks together add exactly one placement, from 3 to 4, so
    // per-tick updates do not resume.
    Call(script, u"Deactivate");
    Tick(2);
    EXPECT_EQ(cameras.placed, 4u);
}

TEST_F(ScriptCameraNodeTest, ShuttingDownStopsItAndGivesTheSlotBack)
{
    cameras.Reset(1);
    krScriptMain& script = LoadCamera(kAbove, 1.0f);
    Call(script, u"Activate");
    Tick();
    // Destroy releases the slot at once and makes no final placement, so the count stays at the
    // single one from the processed tick.
    krScriptMain::Destroy(&script, scheduler);
    EXPECT_EQ(cameras.slot, nullptr);
    Tick(5);
    EXPECT_EQ(cameras.placed, 1u);
}

// A scheduler whose stage offers no cameras: the node moves none.
TEST_F(ScriptCameraNodeTest, WithoutTheGamesCamerasItPlacesNone)
{
    krScheduler bare;
    // Built without a camera host. XscFedNodeFile exports the camera's call pins in as C0 and C1,
    // and the rig's cameras must see no placement.
    krScriptStage bareStage(bare);
    files.Put(
        u"Camera.XSC",
        XscFedNodeFile(*krScriptNodeRegistry::Global().Find(ScriptClassIdOf("krScriptCamera"))).Build());
    krScriptMain* script = krScriptMain::Create();
    bareStage.Adopt(*script);
    script->LoadCompiledScript(krString(u"Camera.XSC"), bare);
    script->CallIn(bare, krString(u"C0"));
    bare.Tick(1.0f / 60.0f);
    script->CallIn(bare, krString(u"C1"));
    EXPECT_EQ(cameras.placed, 0u);
}

} // namespace
