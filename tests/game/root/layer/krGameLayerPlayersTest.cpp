/*
 * Checks the layer's player slots: the queries that map a car, a camera or an index to a slot, the
 * distance to the nearest slot camera, and a visual script's camera node taking the slot cameras
 * over through the layer's scheduler stage. The rig's slot 0 holds the player car and camera; the
 * tests add a second slot or empty the list, then read the answers.
 */
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/XscBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST(krGameLayerPlayers, SlotsAnswerByCarCameraAndIndex)
{
    LayerRig rig;
    auto driverOwned = std::make_unique<LayerTestCar>();
    auto* driver = driverOwned.get();
    // The slot stores the id that AddEntity returns, while the test keeps the raw pointer to
    // compare against GetPlayerDriver.
    rig.layer->PlayerSlots[0].driver = rig.layer->Scene->AddEntity(std::move(driverOwned));
    auto* secondCamera = krAddToScene(*rig.layer->Scene, std::make_unique<krEntityCamera>(rig.layer));
    krPlayerSlot second;
    second.camera = secondCamera;
    second.seat = 2;
    // The second slot has a camera and seat 2 but no car, which is why FindPlayerByCar(0) finds
    // it.
    rig.layer->PlayerSlots.push_back(second);
    const krGameLayer& layer = *rig.layer;
    const int32_t carId = rig.car->GetEntityId();

    EXPECT_TRUE(layer.IsPlayerCar(carId));
    EXPECT_TRUE(layer.IsPlayerCarEntity(rig.car));
    EXPECT_FALSE(layer.IsPlayerCarEntity(driver));
    EXPECT_FALSE(layer.IsPlayerCarEntity(nullptr));
    EXPECT_EQ(layer.FindPlayerByCar(carId), 0);
    // The second slot has no car yet: id 0 finds it.
    EXPECT_EQ(layer.FindPlayerByCar(0), 1);
    EXPECT_EQ(layer.FindPlayerByCar(carId + 100), -1);
    EXPECT_EQ(layer.FindPlayerByCamera(secondCamera), 1);
    EXPECT_TRUE(layer.IsPlayerCamera(rig.camera));
    EXPECT_EQ(layer.GetPlayerCar(0), rig.car);
    EXPECT_EQ(layer.GetPlayerDriver(0), driver);
    EXPECT_EQ(layer.GetPlayerCar(1), nullptr);
    EXPECT_EQ(layer.GetPlayerCamera(1), secondCamera);
    EXPECT_EQ(layer.GetPlayerSeat(1), 2);
    // Out of range answers nothing instead of reading past the slots.
    for (const int32_t index : {-1, 2, 1000})
    {
        EXPECT_EQ(layer.GetPlayerCar(index), nullptr) << index;
        EXPECT_EQ(layer.GetPlayerDriver(index), nullptr) << index;
        EXPECT_EQ(layer.GetPlayerCamera(index), nullptr) << index;
        EXPECT_EQ(layer.GetPlayerSeat(index), -1) << index;
    }
}

TEST(krGameLayerPlayers, TheNearestSlotCameraGivesTheDistance)
{
    LayerRig rig;
    rig.camera->position = {3.0f, 0.0f, 4.0f};
    // The camera at (3, 0, 4) is 5 from the origin.
    EXPECT_FLOAT_EQ(rig.layer->DistanceToNearestPlayerCamera({0.0f, 0.0f, 0.0f}), 5.0f);
    rig.layer->PlayerSlots.clear();
    // With no slots left, the answer is the fixed value sqrt(1e21) rather than a failure.
    EXPECT_FLOAT_EQ(rig.layer->DistanceToNearestPlayerCamera({0.0f, 0.0f, 0.0f}), std::sqrt(1e21f));
}

// A visual script's camera node, through the layer's stage: while it runs it
// places the slot cameras each step and holds the session's slot, so that the
// cameras leave their pose to it; when it ends both go back.
TEST(krGameLayerPlayers, AVisualScriptsCameraNodeTakesTheSlotCameras)
{
    LayerRig rig;
    RegisterScriptNodes();
    MemoryFileSystem files;
    XscBuilder file;
    // Activate and Deactivate are exported as call-ins so the test can start and stop the camera
    // node by name.
    file.ExportCallIn("Activate", 3, 0).ExportCallIn("Deactivate", 3, 1);
    // The pose node places the camera at (0, 10, -20), and the real node's 1.0 becomes the
    // camera's fov.
    file.Node("krScriptMatrix34")
        .Matrix(krMatrix34::FromRotation(krMatrix33::Identity, {0.0f, 10.0f, -20.0f}).m);
    file.Node("krScriptReal").Float(1.0f);
    file.Node("krScriptCamera").Ref(1, 2).Ref(2, 3);
    files.Put(u"Camera.XSC", file.Build());
    krScheduler& scheduler = *rig.layer->Scheduler;
    krScriptStage* stage = krScriptStage::Of(scheduler);
    ASSERT_NE(stage, nullptr);
    krScriptMain* script = krScriptMain::Create();
    // The stage adopts the script, so the layer's scheduler runs it on its ticks.
    stage->Adopt(*script);
    script->LoadCompiledScript(krString(u"Camera.XSC"), scheduler);
    script->CallIn(scheduler, krString(u"Activate"));
    EXPECT_TRUE(rig.layer->HasActiveScriptCamera());
    // The camera node places the slot cameras during a step, so one tick is needed before the pose
    // changes.
    scheduler.Tick(1.0f / 60.0f);
    EXPECT_EQ(rig.camera->position.y, 10.0f);
    EXPECT_EQ(rig.camera->position.z, -20.0f);
    EXPECT_EQ(rig.camera->fov, 1.0f);
    script->CallIn(scheduler, krString(u"Deactivate"));
    EXPECT_FALSE(rig.layer->HasActiveScriptCamera());
}

} // namespace
