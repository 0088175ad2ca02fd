// Drivers drawn on the OpenGL backend (llvmpipe without a GPU): one seated in
// a car shell, and a flying ragdoll with "ShowLines", its boxes and joints as
// lines; the draws the device recorded and the pictures matching their golden
// images. The test shader does not skin, so the flying body's own draw lands
// at its rest place, out of the view of the lines.
#include "engine/mesh/krMesh.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krMeshPixelCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kDriverPixelsSize[2] = {160, 120};
constexpr int32_t kDriverPixelsLinePass = 20;
// The collision boxes' colour as a vertex word.
constexpr uint32_t kDriverPixelsMagenta = 0xFFFF00FFu;

// The body box the character files hold, shaded so it shows on the canvas.
std::vector<uint8_t> DriverPixelsBody()
{
    return meshpixels::ShadedPiecesMesh({{"Body", {0, 1, 0}, {0.3f, 1, 0.2f}}}, {0xE0A040u});
}

// A low open shell: a floor and four walls round the driver's seat.
std::vector<uint8_t> DriverPixelsCar()
{
    return meshpixels::ShadedPiecesMesh({{"Floor", {0, 0.25f, 0}, {1.2f, 0.25f, 2.2f}},
                                         {"Left", {-1.1f, 0.8f, 0}, {0.1f, 0.3f, 2.2f}},
                                         {"Right", {1.1f, 0.8f, 0}, {0.1f, 0.3f, 2.2f}},
                                         {"Front", {0, 0.8f, -2.1f}, {1.2f, 0.3f, 0.1f}},
                                         {"Back", {0, 0.8f, 2.1f}, {1.2f, 0.3f, 0.1f}}},
                                        {0x3050C0u, 0x2040A0u});
}
} // namespace

class DriverPixels : public AnimatedDriver
{
protected:
    DriverPixels() : canvas(kDriverPixelsSize[0], kDriverPixelsSize[1])
    {
        const std::vector<uint8_t> body = DriverPixelsBody();
        files.Put(u"Characters\\Player01\\Body.KRM", std::string(body.begin(), body.end()));
        canvas.PutMesh(u"DriverPixelsCar.KRM", DriverPixelsCar());
    }
    // The driver's meshes go before the device that holds their buffers.
    ~DriverPixels() override
    {
        if (driver) game.scene.DeleteEntity(driver, true);
    }
    krAnimatedDriver& DrawnDriver()
    {
        driver = &Driver();
        if (driver->skeleton && driver->skeleton->GetMesh())
            driver->skeleton->GetMesh()->SetParent(&canvas.world);
        return *driver;
    }
    void Look(const krVertex& eye, const krQuaternion& orientation)
    {
        meshpixels::AimCamera(camera, eye, orientation,
                              float(kDriverPixelsSize[0]) / float(kDriverPixelsSize[1]));
        canvas.LookThrough(camera);
    }
    // The world pass, then the overlay pass the debug lines go in.
    void Render()
    {
        for (const int32_t pass : {0, kDriverPixelsLinePass})
        {
            krRenderContext render;
            render.camera = &camera;
            render.pass = pass;
            render.passBit = pass == 0 ? 1 : 0;
            driver->OnRender(render);
        }
    }
    // How many recorded draws are line lists, of that colour when one is given.
    size_t LineDraws(uint32_t colour = 0) const
    {
        const auto& draws = canvas.video->GetDevice()->GetRecorder().Draws();
        return size_t(std::count_if(draws.begin(), draws.end(),
                                    [colour](const gfx::DrawRecord& draw)
                                    {
                                        uint32_t first = 0;
                                        if (draw.userVertices.size() >= 16)
                                            std::memcpy(&first, draw.userVertices.data() + 12, 4);
                                        return draw.type == gfx::PrimitiveType::LineList &&
                                               (colour == 0 || first == colour);
                                    }));
    }

    meshpixels::Canvas canvas;
    krCamera camera;
    krAnimatedDriver* driver = nullptr;
};

TEST_F(DriverPixels, SeatedInTheCar)
{
    krAnimatedDriver& seated = DrawnDriver();
    ASSERT_NE(seated.skeleton, nullptr);
    seated.OnPreRender(krRenderPhaseData{});
    Look({3.5f, 4, 7}, {0.1651f, -0.1966f, -0.0336f, 0.9659f});
    krMesh shell(krString(u"DriverPixelsCar.KRM"));
    shell.SetParent(&canvas.world);
    krMatrix34 display;
    car->GetDisplayTransform(display);
    shell.DrawOne(display, 0, 0);
    const size_t shellDraws = canvas.Draws();
    EXPECT_EQ(shellDraws, 5u);
    Render();
    EXPECT_EQ(canvas.Draws(), shellDraws + 1) << "the body alone: no lines without ShowLines";
    EXPECT_EQ(LineDraws(), 0u);
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/characters/golden/DriverSeated.png", 3), "");
}

TEST_F(DriverPixels, FlyingWithShowLines)
{
    Set(u"ShowLines", u"1");
    krAnimatedDriver& flying = DrawnDriver();
    flying.definition.launchVelocity = {};
    flying.definition.launchForce = {};
    krMatrix34 start = krMatrix34::Identity;
    start.m[1][3] = 50.0f;
    flying.Launch(start);
    flying.OnPreRender(krRenderPhaseData{});
    Look({1.5f, 52.3f, 3.4f}, {0.1652f, -0.2715f, -0.0474f, 0.9470f});
    Render();
    EXPECT_EQ(LineDraws(kDriverPixelsMagenta), 36u) << "twelve edges of three boxes";
    EXPECT_GT(LineDraws(), 36u) << "the joints' and the skeleton's lines as well";
    EXPECT_EQ(canvas.Draws(), LineDraws() + 1) << "and the body";
    EXPECT_EQ(CompareWithGolden(canvas.Finish(), "tests/game/characters/golden/DriverFlyingLines.png", 3),
              "");
}
