// The demo race's level drawn lit on the OpenGL backend (llvmpipe without a GPU)
// through a visual script's camera node, as the running game draws it: the race
// set up as for the demo's golden frame, then a script from the XscBuilder
// whose camera's Matrix is a look-at orientation combined with a point above
// the start, its field of view 60 degrees, takes the player's camera for a
// step. The lit picture matches its golden image within the backend's
// tolerance.
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "tests/game/root/frame/krLitFrameGolden.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/vscript/XscBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
const krVertex kEye{-380.0f, 160.0f, -260.0f, 0.0f};

// Records: 1 the eye, 2 the way back from where it looks (a camera looks
// along its pose's -z), 3 the look-at orientation, 4 the pose combined of
// both, 5 the field of view, 6 the camera; "Entry" activates it.
XscBuilder CameraScript()
{
    XscBuilder file;
    file.ExportCallIn("Entry", 6, 0);
    file.Node("krScriptVector").Vector(kEye.x, kEye.y, kEye.z);
    file.Node("krScriptVector").Vector(215.0f, 160.0f, -260.0f);
    file.Node("krScriptMatrix33LookAt").Ref(2, 7).NoRef();
    file.Node("krScriptMatrix34Combine").Ref(3, 0).Ref(1, 7);
    file.Node("krScriptReal").Float(60.0f * float(3.1415927 / 180.0));
    file.Node("krScriptCamera").Ref(4, 0).Ref(5, 3);
    return file;
}

} // namespace

TEST(krScriptCameraFrame, TheLevelSeenThroughACameraNodeMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    drawndemo::DemoRaceFrame frame(drawndemo::kLitFrameWidth, drawndemo::kLitFrameHeight,
                                   drawndemo::kLitFrameSettings);
    ASSERT_EQ(frame.failure, "");
    RegisterScriptNodes();
    MemoryFileSystem files;
    files.Put(u"Camera.XSC", CameraScript().Build());
    krScheduler& scheduler = *frame.layer->Scheduler;
    krScriptStage* stage = krScriptStage::Of(scheduler);
    ASSERT_NE(stage, nullptr);
    krScriptMain* script = krScriptMain::Create();
    stage->Adopt(*script);
    script->LoadCompiledScript(krString(u"Camera.XSC"), scheduler);
    script->CallIn(scheduler, krString(u"Entry"));
    frame.layer->Update(1.0f / 60.0f);
    krEntityCamera* camera = frame.layer->FirstCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->position.x, kEye.x);
    EXPECT_EQ(camera->position.y, kEye.y);
    EXPECT_EQ(camera->position.z, kEye.z);

    EXPECT_EQ(drawndemo::CompareLitFrameWithGolden(
                  frame, "tests/game/root/scriptframe/golden/ScriptCameraFrame.png"),
              "");
}
