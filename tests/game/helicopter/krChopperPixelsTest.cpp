// A helicopter drawn on the OpenGL backend (llvmpipe without a GPU) after a
// frame has turned its rotors, matching its golden image; once its wreck is
// done it draws nothing.
#include "engine/core/scene/krPhaseMessages.h"
#include "game/base/krRunningGame.h"
#include "tests/game/helicopter/krChopperTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t kChopperPixelsSize[2] = {160, 120};

// A body and tail boom, a long main blade and a tall tail blade, so both
// turns show.
std::vector<uint8_t> ChopperPixelsModel()
{
    return meshpixels::ShadedPiecesMesh({{"CHOPPER_body", {0, 3, 0}, {3, 3, 7}},
                                         {"CHOPPER_tail", {0, 4, 11}, {0.8f, 0.8f, 5}},
                                         {"Heli blades [main]", {0, 6.6f, 0}, {13, 0.2f, 1.2f}},
                                         {"Heli blades [back]", {0.9f, 4, 15}, {0.1f, 3, 0.5f}}},
                                        {0x5A7A3Au, 0x7A9A5Au, 0x303030u, 0xC0C0C0u});
}

struct ChopperPixelsRig : ChopperRig
{
    ChopperPixelsRig() : canvas(kChopperPixelsSize[0], kChopperPixelsSize[1]), game(canvas)
    {
        PutChopper("Heli", "<P/>");
        const std::vector<uint8_t> body = ChopperPixelsModel();
        files.Write("Choppers/Heli/Body.KRM", std::string(body.begin(), body.end()));
        chopper = krChopper::Create(&game, Record(u"Heli"));
        meshpixels::AimCamera(camera, {-6, 14, 26}, {0.22975f, 0, 0, 0.97325f},
                              float(kChopperPixelsSize[0]) / float(kChopperPixelsSize[1]));
        canvas.LookThrough(camera);
    }
    void Frame(float dt)
    {
        krUpdateData update{};
        update.stepTime = dt;
        krSendMessage<krUpdate>(*chopper, update);
    }
    // Drawn in place whatever the frames did to its flight.
    size_t Render()
    {
        chopper->position = krVertex::Zero;
        chopper->displayOrientation = krQuaternion{};
        krRenderContext pass;
        pass.camera = &camera;
        pass.passBit = 1;
        canvas.video->GetDevice()->GetRecorder().Clear();
        krSendMessage<krRender>(*chopper, pass);
        return canvas.Draws();
    }

    meshpixels::Canvas canvas;
    meshpixels::CanvasGame<krNoRunningGame> game;
    krCamera camera;
    std::unique_ptr<krChopper> chopper;
};
} // namespace

TEST(krChopperPixels, TheRotorsTurnedByAFrameAndNothingOnceTheWreckIsDone)
{
    {
        ChopperPixelsRig rig;
        ASSERT_NE(rig.chopper, nullptr);
        rig.Frame(0.1f);
        EXPECT_EQ(rig.Render(), 4u);
        EXPECT_EQ(CompareWithGolden(rig.canvas.Finish(), "tests/game/helicopter/golden/ChopperRotors.png", 3),
                  "");
    }
    ChopperPixelsRig dead;
    dead.chopper->health = 0.0f;
    int frames = 0;
    while (!dead.chopper->wreckDone && frames++ < 200)
        dead.Frame(0.1f);
    ASSERT_TRUE(dead.chopper->wreckDone);
    EXPECT_EQ(dead.Render(), 0u);
}
