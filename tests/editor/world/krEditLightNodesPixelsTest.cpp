// The light window over a running game, drawn on the OpenGL backend
// (llvmpipe without a GPU): a diffuse colour picked for the sun's node shows
// at once on the lit ground of the next frame.
#include "editor/krEditorGame.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krFastLightDialog.h"
#include "platform/ui/Application.h"
#include "tests/game/fx/lighting/krLitPixelsScene.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

namespace
{

// The game whose scene holds the frame's renderer.
struct PixelsGame : TestRunningGame
{
    bool HasGameLayer() const override { return true; }
    krNetScene* GetScene() const override { return &scene; }
    mutable krNetScene scene;
};

uint32_t Channel(uint32_t pixel, int32_t shift)
{
    return (pixel >> shift) & 0xFFu;
}

TEST(krEditLightNodesPixels, APickedSunColourShowsInTheNextFrame)
{
    LitPixelsScene scene;
    ASSERT_TRUE(scene.loaded);
    const std::unique_ptr<krFastLight> sun = scene.rig.AddSun();
    sun->diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    const size_t ground = size_t(100 * kLitPixelsSize[0] + 80);
    const uint32_t before = SurfacePixels(scene.Draw({0.15f, 0.17f, 0.25f, 1.0f}))[ground];
    EXPECT_GT(Channel(before, 16), 0xC0u);

    // The sun as the mission's node placed it.
    krEditFastLight node;
    node.templateLight.SetType(sun->type);
    node.templateLight.CopyFrom(*sun);
    sun->stamp = node.templateLight.stamp;
    PixelsGame game;
    game.scene.AddBorrowedEntity(*scene.rig.lighting);
    SetCurrentGameLayer(&game);
    EditorGameWindows().clear();
    {
        ui::Application app;
        UiTestDriver driver(app);
        std::vector<krEditNode*> pending{&node};
        node.OpenSettings(ui::kNoWindow, pending);
        ASSERT_NE(node.attachedDialog, nullptr);
        driver.AnswerColor(0x00FF0000u);
        driver.ClickControl(*node.attachedDialog, 1154);
        driver.ClickControl(*node.attachedDialog, 1081);
    }
    SetCurrentGameLayer(nullptr);
    game.scene.DetachEntity(scene.rig.lighting.get(), false);
    EXPECT_EQ(sun->diffuse.r, 0.0f);
    EXPECT_EQ(sun->diffuse.b, 1.0f);

    const uint32_t after = SurfacePixels(scene.Draw({0.15f, 0.17f, 0.25f, 1.0f}))[ground];
    // Red and green fall towards the ambient's, blue stays lit.
    EXPECT_LT(Channel(after, 16) + 0x60u, Channel(before, 16)) << std::hex << before << " " << after;
    EXPECT_LT(Channel(after, 8) + 0x60u, Channel(before, 8));
    EXPECT_GT(Channel(after, 0), 0xC0u);
}

} // namespace
