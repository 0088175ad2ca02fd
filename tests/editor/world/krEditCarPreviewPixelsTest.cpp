// The demo mission's eight car nodes as the editor shows them in the game's
// world render: with "ShowEditorCars" 1 each car's preview (its flame hidden)
// and its marker on the grid, with 0 the markers alone, drawn on the OpenGL
// backend (llvmpipe without a GPU) and matching their golden images.
#include "editor/world/krEditCreateCarTrigger.h"
#include "engine/core/config/krVariables.h"
#include "game/base/krRunningGame.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/game/cardata/krCarCatalogueTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"
#include "tools/car/CarWriter.h"
#include "tools/level/DemoLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int32_t kGridPixels[2] = {160, 120};

// "ShowEditorCars" for one drawing.
struct EditorCarsShown
{
    explicit EditorCarsShown(const char16_t* value)
    {
        krVariables.Set(krString(u"ShowEditorCars"), krString(value));
    }
    ~EditorCarsShown() { krVariables.Set(krString(u"ShowEditorCars"), krString(u"0")); }
};

// One world render of the demo mission's car nodes, as the editor opens
// them, with "ShowEditorCars" at that value: the draws made and the picture
// compared with the golden image.
void DrawDemoCars(const char16_t* showEditorCars, size_t draws, const std::string& golden)
{
    meshpixels::Canvas canvas(kGridPixels[0], kGridPixels[1]);
    CatalogueRig cars;
    cars.PutCar(carfile::DemoCar());
    // A body 40 wide and 85 long with a cabin, and a flame behind it that
    // the preview hides.
    const std::vector<uint8_t> chassis = meshpixels::ShadedPiecesMesh({{"BODY", {0, 6, 0}, {20, 6, 42.5f}},
                                                                       {"CABIN", {0, 15, 8}, {16, 4, 14}},
                                                                       {"BOOST_L", {0, 6, 50}, {6, 6, 8}}},
                                                                      {0xC03020u, 0x303030u, 0xFFFF00u});
    cars.files.Put(u"Vehicles\\SkarDemo\\Chassis1.KRM", std::string(chassis.begin(), chassis.end()));
    meshpixels::CanvasGame<krNoRunningGame> game(canvas);
    const EditorCarsShown shown(showEditorCars);

    WorldMissionRead read(mission::DemoMission());
    ASSERT_FALSE(read.failed);
    const std::vector<krEditCreateCarTrigger*> nodes = read.All<krEditCreateCarTrigger>();
    ASSERT_EQ(nodes.size(), 8u);
    for (krEditCreateCarTrigger* node : nodes)
        node->context = &game;

    // From above and behind the grid, looking down at it.
    const float side = levelfile::DemoLoopNode(levelfile::kDemoGridSide).x;
    krCamera camera;
    meshpixels::AimCamera(camera, {side, 170.0f, 140.0f, 0.0f}, {0.38268343f, 0.0f, 0.0f, 0.92387953f},
                          float(kGridPixels[0]) / float(kGridPixels[1]));
    canvas.LookThrough(camera);
    // The canvas's solid shader draws in the default style's first pass.
    const int32_t style = 0;
    for (int32_t pass = 0; pass < 32; ++pass)
        for (krEditCreateCarTrigger* node : nodes)
        {
            krTriggerRenderData record{nullptr, pass, int32_t(1u << pass), style};
            krSendMessage<krTriggerRender>(*node, record);
        }
    EXPECT_EQ(canvas.Draws(), draws);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), golden, 3), "");
}

TEST(krEditCarPreviewPixels, TheDemoCarsStandOnTheGridTheirFlamesHidden)
{
    // Two pieces and the marker of each car; the markers lie inside the bodies.
    DrawDemoCars(u"1", 8 * 3, "tests/editor/world/golden/DemoCarsOnTheGrid.png");
}

TEST(krEditCarPreviewPixels, WithoutShowEditorCarsOnlyTheMarkersStandOnTheGrid)
{
    DrawDemoCars(u"0", 8, "tests/editor/world/golden/DemoCarMarkersOnTheGrid.png");
}

} // namespace
