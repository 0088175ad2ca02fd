/*
 * Runs console commands through the layer's script host and checks what each one changes on the
 * layer, its camera, its cars or the physics world. Each test builds a LayerRig, may add a
 * LayerTestCar as car 1 behind the player's car 0, runs a line of script with Run, and then reads
 * the fields or the messages the test cars recorded. IsDefined asks the host's Lua state whether a
 * global exists, which is how the debug commands are told apart from the two camera commands. Some
 * tests change global state, such as the debug mode setting or the editor backend maker, which
 * outlives the rig.
 */
#include "editor/shell/krMissionEditor.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/lighting/krNewLighting.h"
#include "platform/ui/Application.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krGameStandInRecorders.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

// Pushes the global onto the Lua stack, tests it for nil and pops it again, so the host's stack is
// left as it was found; a name bound to any non-nil value counts as defined.
bool IsDefined(LayerRig& rig, const char* name)
{
    lua_getglobal(rig.host.GetState(), name);
    const bool defined = !lua_isnil(rig.host.GetState(), -1);
    lua_pop(rig.host.GetState(), 1);
    return defined;
}

// Cars of the scene after the player's: the player's car is car 0.
LayerTestCar* AddCar(LayerRig& rig)
{
    // Ownership of the car moves to the scene, so the returned pointer stays valid only as long as
    // the rig's scene does.
    auto* car = krAddToScene(*rig.layer->Scene, std::make_unique<LayerTestCar>());
    return car;
}

TEST(krGameLayerCommands, WithoutDebugModeOnlyTheCameraCommandsExist)
{
    const char* debugCommands[] = {
        "showdf",     "missioneditor", "entitydump",  "findtexture", "lensflare",   "flaresave",
        "setgravity", "camedit",       "savecam",     "teleport",    "carteleport", "carkill",
        "killcar",    "GetCar",        "SpawnDriver", "camloc",      "camfix",      "gamescreenshot"};
    LayerRig plain(false);
    for (const char* name : debugCommands)
        EXPECT_FALSE(IsDefined(plain, name)) << name;
    EXPECT_TRUE(IsDefined(plain, "SetCamIndex"));
    EXPECT_TRUE(IsDefined(plain, "SetCameraCar"));
    // Debug mode turned on later adds nothing until the next layer.
    krAppSettings::Global().debugMode = true;
    // The plain layer set up its commands when it was made, so turning the setting on now leaves
    // camloc undefined.
    EXPECT_FALSE(IsDefined(plain, "camloc"));
    // Only a layer made after the setting is on defines the whole list; the setting is left on
    // when the test ends.
    LayerRig debug;
    for (const char* name : debugCommands)
        EXPECT_TRUE(IsDefined(debug, name)) << name;
}

// A user who closes the editor as soon as its loop waits.
class ClosedAtOnce : public ui::Backend
{
public:
    // Counts every backend the editor maker builds, so the test can tell how many times the editor
    // was shown.
    explicit ClosedAtOnce(int32_t& made) { ++made; }
    // Posting quit from the wait lets the editor's loop end at its first wait instead of blocking
    // the test.
    void Wait(ui::Application& app) override { app.PostQuitMessage(0); }
};

TEST(krGameLayerCommands, SwitchesAndTheTextureListToggle)
{
    int32_t editorsShown = 0;
    // The maker is global, so it is set back to null further down to keep it from outliving this
    // test.
    SetEditorBackendMaker([&](const void*) { return std::make_unique<ClosedAtOnce>(editorsShown); });
    LayerRig rig;
    // 'Rock' adds one searched texture, and the later 'ROCK' empties the list again: the test
    // expects the search to toggle and to ignore letter case.
    rig.Run("findtexture('Rock') showdf() camedit()");
    EXPECT_EQ(rig.layer->SearchedTextures.size(), 1u);
    EXPECT_TRUE(rig.layer->ShowDFMode);
    EXPECT_TRUE(rig.layer->CameraEditMode);
    rig.Run("findtexture('ROCK') showdf() missioneditor()");
    EXPECT_TRUE(rig.layer->SearchedTextures.empty());
    EXPECT_FALSE(rig.layer->ShowDFMode);
    EXPECT_TRUE(rig.layer->MissionEditorMode);
    ASSERT_NE(rig.layer->MissionEditor, nullptr);
    // A second missioneditor only turns the mode off; the editor itself is not shown again.
    rig.Run("missioneditor()");
    EXPECT_FALSE(rig.layer->MissionEditorMode);
    // The layer's editor runs once; the command only switches the mode after.
    EXPECT_EQ(editorsShown, 1);
    SetEditorBackendMaker(nullptr);
    // A missing argument is the script's error; nothing changes.
    rig.Run("findtexture()");
    EXPECT_TRUE(rig.layer->SearchedTextures.empty());
}

TEST(krGameLayerCommands, SetCamIndexTakesOnlyModesOneToNine)
{
    LayerRig rig(false);
    rig.camera->mode = 5;
    // Each of 0, 10 and -3 is outside 1 to 9, so the preset mode 5 must survive all three.
    for (const char* line : {"SetCamIndex(0)", "SetCamIndex(10)", "SetCamIndex(-3)"})
    {
        rig.Run(line);
        EXPECT_EQ(rig.camera->mode, 5) << line;
    }
    // A fractional argument is cut to its whole part: 3.9 gives mode 3.
    rig.Run("SetCamIndex(3.9)");
    EXPECT_EQ(rig.camera->mode, 3);
}

TEST(krGameLayerCommands, GetCarNamesACarByIndexForSetCameraCar)
{
    LayerRig rig;
    LayerTestCar* second = AddCar(rig);
    rig.Run("SetCameraCar(GetCar(1))");
    EXPECT_EQ(rig.camera->targetId, second->GetEntityId());
    // Index 2 is past the last car, so the camera keeps the target it already had.
    rig.Run("SetCameraCar(GetCar(2))");
    EXPECT_EQ(rig.camera->targetId, second->GetEntityId());
    rig.Run("SetCameraCar(GetCar(0))");
    EXPECT_EQ(rig.camera->targetId, rig.car->GetEntityId());
}

TEST(krGameLayerCommands, TeleportSendsTheCameraPoseAndAnIndexOutOfRangeNothing)
{
    LayerRig rig;
    LayerTestCar* second = AddCar(rig);
    rig.camera->position = {1.0f, 2.0f, 3.0f, 1.0f};
    rig.camera->orientation = {0.0f, 0.6f, 0.0f, 0.8f};
    // Neither an index past the cars nor a negative index sends a respawn to any car.
    rig.Run("carteleport(2) carteleport(-1)");
    EXPECT_TRUE(rig.car->respawns.empty());
    EXPECT_TRUE(second->respawns.empty());
    // carteleport(1) respawns the added car and teleport() the player's car, both at the camera's
    // pose.
    rig.Run("carteleport(1) teleport()");
    ASSERT_EQ(second->respawns.size(), 1u);
    ASSERT_EQ(rig.car->respawns.size(), 1u);
    const krRespawnMessageData& record = second->respawns[0];
    EXPECT_EQ(record.position.y, 2.0f);
    // The camera's quaternion y of 0.6 arrives with its sign turned, while w stays 0.8 and the
    // position's y of 2 is kept.
    EXPECT_EQ(record.orientation.y, -0.6f);
    EXPECT_EQ(record.orientation.w, 0.8f);
    EXPECT_EQ(record.velocity.x, 0.0f);
    EXPECT_EQ(record.character, 1);
    rig.Run("savecam()");
    EXPECT_EQ(rig.car->camSaves, 1);
}

TEST(krGameLayerCommands, CarKillDestroysTheCarByItsIndexAlone)
{
    LayerRig rig;
    LayerTestCar* second = AddCar(rig);
    // carkill and killcar take the same index: car 1 and car 0 each get one damage message, and
    // carkill(5), with no car 5, sends nothing.
    rig.Run("carkill(1) killcar(0) carkill(5)");
    ASSERT_EQ(second->damages.size(), 1u);
    ASSERT_EQ(rig.car->damages.size(), 1u);
    const krDamageMessageData& record = second->damages[0];
    // The destroyed car is named as the source of its own damage.
    EXPECT_EQ(record.source, second->GetEntityId());
    EXPECT_EQ(record.amount, 1e13f);
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(record.unconditional, 1);
    EXPECT_EQ(record.reserved, -1);
    // With the second value 1 only a car with its set-up flag is destroyed.
    rig.Run("carkill(1, 1)");
    EXPECT_EQ(second->damages.size(), 1u);
    // Setting the crew's set-up flag through the test's access to the car's internals is what lets
    // the same conditional call land a second time.
    krCarInternals::Crew(*second).setupFlag = true;
    rig.Run("carkill(1, 1)");
    EXPECT_EQ(second->damages.size(), 2u);
}

TEST(krGameLayerCommands, SetGravityPointsDown)
{
    LayerRig rig;
    // The single argument is a magnitude pointing down: 9.81 becomes (0, -9.81, 0) in the ODE
    // world.
    rig.Run("setgravity(9.81)");
    dVector3 gravity;
    dWorldGetGravity(rig.layer->PhysicsWorld->odeWorld, gravity);
    EXPECT_NEAR(gravity[0], 0.0, 1e-6);
    EXPECT_NEAR(gravity[1], -9.81, 1e-5);
    EXPECT_NEAR(gravity[2], 0.0, 1e-6);
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the zero bytes; a file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(krGameLayerCommands, FlareSaveWritesTheSunOfTheCurrentSky)
{
    // The mounted folder is a real folder on disk, so the file the command writes can be read back
    // below.
    MountedTestFolder folder;
    LayerRig rig;
    {
        krSky sky(rig.context.MissionContext(), nullptr, 0.0f, krString());
        sky.flareDirection = {0.0f, 0.0f, -1.0f};
        rig.Run("lensflare() flaresave()");
        EXPECT_TRUE(rig.layer->LensFlareEditMode);
        EXPECT_TRUE(sky.HasFlare());
    }
    // The length is passed as 19 because the literal holds zero bytes that would otherwise end the
    // string early.
    const std::string expected("\x4b\x52\x32\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\xbf",
                               19);
    EXPECT_EQ(ReadFileBytes(folder.Root() / "Flare.TKS"), expected);
    ASSERT_EQ(krSky::GetCurrent(rig.context.MissionContext()), nullptr);
    // With no current sky left, the test only requires this call to return.
    rig.Run("flaresave()");
}

TEST(krGameLayerCommands, CamFixRemovesTheRollAndKeepsTheViewingDirection)
{
    LayerRig rig;
    // Looking along a turned direction, rolled by 30 degrees about it.
    const krQuaternion view = AxisTurn(krAxis::Y, 0.7f) * AxisTurn(krAxis::X, 0.3f);
    const krQuaternion rolled = AxisTurn(krAxis::Z, 0.5235988f) * view;
    rig.camera->orientation = rolled;
    rig.camera->freeOrientation = rolled;
    // Row 2 of the rotation is the back axis; comparing it before and after the fix checks that
    // the viewing direction is kept.
    const krVertex back = RotationRow(rolled, 2);
    rig.Run("camfix()");
    for (const krQuaternion& fixed : {rig.camera->orientation, rig.camera->freeOrientation})
    {
        const krVertex fixedBack = RotationRow(fixed, 2);
        EXPECT_NEAR(fixedBack.x, back.x, 1e-4f);
        EXPECT_NEAR(fixedBack.y, back.y, 1e-4f);
        EXPECT_NEAR(fixedBack.z, back.z, 1e-4f);
        // No roll: the side axis stays level.
        EXPECT_NEAR(RotationRow(fixed, 0).y, 0.0f, 1e-4f);
    }
}

TEST(krGameLayerCommands, SpawnDriverThrowsAFigureFromTheCamera)
{
    LayerRig rig;
    rig.camera->position = {1.0f, 2.0f, 3.0f};
    // The figure starts at the camera's x and z, uses the player's character folder and belongs to
    // the player's car.
    rig.Run("SpawnDriver()");
    auto* driver =
        static_cast<krAnimatedDriver*>(rig.layer->Scene->FindEntityOfClass(krAnimatedDriver::ClassId));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->characterFolder.View(), u"Characters\\Player01");
    EXPECT_EQ(driver->GetDriversCar(), rig.car);
    EXPECT_TRUE(driver->launched);
    EXPECT_EQ(driver->flightFrame.GetTranslation().x, 1.0f);
    EXPECT_EQ(driver->flightFrame.GetTranslation().z, 3.0f);
}

TEST(krGameLayerCommands, CamLocAndScreenshot)
{
    LayerRig rig;
    rig.camera->position = {1.0f, 2.0f, 3.0f};
    rig.Run("camloc() gamescreenshot()");
    // Position and rotation go to the console with two decimals; the identity rotation prints as
    // 0, 0, 0, 1.
    EXPECT_EQ(rig.console.Count(u"Pos = 1.00, 2.00, 3.00"), 1);
    EXPECT_EQ(rig.console.Count(u"Rot = 0.00, 0.00, 0.00, 1.00"), 1);
    auto* lighting =
        krAddToScene(*rig.layer->Scene, std::make_unique<krNewLighting>(rig.context.MissionContext()));
    // gamescreenshot only has an effect once a lighting entity is in the scene to take the
    // request.
    EXPECT_FALSE(lighting->IsScreenshotRequested());
    rig.Run("gamescreenshot()");
    EXPECT_TRUE(lighting->IsScreenshotRequested());
}

} // namespace
