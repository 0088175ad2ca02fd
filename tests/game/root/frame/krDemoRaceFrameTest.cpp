// The demo race drawn lit on the OpenGL backend (llvmpipe without a GPU): the
// demo mission on the demo's built data with the random seed 7, stepped until
// the race starts and a fixed number of world steps more, and one frame drawn
// from a fixed place behind the first car; its lit picture (after bloom
// and overlay, as the post-renderers see it) matches the reviewed golden image
// within three steps a channel, with a small share of pixels allowed to differ
// since llvmpipe's rasterising may shift between Mesa versions. Motion blur
// is off: a blurred frame would depend on the one before it.
#include "engine/core/math/krRandom.h"
#include "engine/video/D3D9DeviceObject.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/fx/lighting/krPostRenderer.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "tests/game/modes/krDemoRaceRig.h"
#include "tests/game/root/frame/krDrawnDemoRace.h"
#include "tests/support/krGoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace
{
constexpr int32_t kDemoFrameWidth = 320;
constexpr int32_t kDemoFrameHeight = 180;
constexpr int kDemoFrameSteps = 120;
const krVertex kDemoFrameCameraOffset{0.0f, 40.0f, 90.0f, 0.0f};
constexpr int kDemoStartStepLimit = 60 * 20;
constexpr std::u16string_view kDemoShotEnded = u"the scripted camera's shot over the start ended";
// Within three steps a channel, but for one pixel in a hundred: edges of
// llvmpipe's rasterising may move between Mesa versions.
constexpr int kDemoFrameTolerance = 3;
constexpr double kDemoFrameDifferingShare = 0.01;

// Keeps the lit picture the frame hands the post-renderers.
class LitPictureKeeper : public krPostRenderer
{
public:
    void Render(const krRenderContext&, krTexture* picture, const float*) override
    {
        this->picture = picture;
    }
    krTexture* picture = nullptr;
};

// The camera at from, its -z towards at, without roll.
void LookAt(krCamera& camera, const krVertex& from, const krVertex& at)
{
    const krVertex d = at - from;
    const float yaw = std::atan2(-d.x, -d.z);
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    const krQuaternion turn{0.0f, std::sin(0.5f * yaw), 0.0f, std::cos(0.5f * yaw)};
    const krQuaternion tilt{std::sin(0.5f * pitch), 0.0f, 0.0f, std::cos(0.5f * pitch)};
    camera.position = from;
    // The camera keeps the rotation from the world into its view.
    camera.orientation = (turn * tilt).Conjugate();
    camera.krCamera::Update();
}

krNewLighting* DemoLighting(krNetScene& scene)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, krNewLighting::ClassId);
    return found.size() == 1 ? static_cast<krNewLighting*>(found[0]) : nullptr;
}
} // namespace

TEST(krDemoRaceFrame, TheLitFrameOfTheDemoRaceMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    const drawndemo::DemoDataFolders data;
    const drawndemo::GlobalGlVideo gl(kDemoFrameWidth, kDemoFrameHeight);
    demorace::DemoRaceRig demo(mission::DemoMission(), demorace::kHudScript, 2, &krEngine::Global());
    demo.host.RunUtf8(0, demorace::kRunStart);
    for (const auto& [name, value] : {std::pair{u"FixedFPS", u"60"}, std::pair{u"DynamicShadows", u"1"},
                                      std::pair{u"PostFX", u"1"}, std::pair{u"MotionBlur", u"0"},
                                      std::pair{u"SHOWLOADING", u"0"}, std::pair{u"CharacterScale", u"10"}})
        demo.rig.Set(name, value);
    AppendSinglePlayerSetups(demo.rig.context.playerSetups);
    SeedRandom(7);
    demo.Start();
    krGameLayer* layer = demo.rig.Layer();
    ASSERT_NE(layer, nullptr);
    krNewLighting* lighting = DemoLighting(*demo.rig.Scene());
    ASSERT_NE(lighting, nullptr);
    LitPictureKeeper keeper;
    lighting->AddPostRenderer(&keeper);
    // The race starts when the shot over the start ends; the frame is taken
    // a fixed number of steps after.
    int step = 0;
    for (; step < kDemoStartStepLimit && demo.rig.console.Count(kDemoShotEnded) == 0; ++step)
        layer->Update(1.0f / 60.0f);
    ASSERT_LT(step, kDemoStartStepLimit);
    for (step = 0; step < kDemoFrameSteps; ++step)
        layer->Update(1.0f / 60.0f);
    // The follow camera's shake is random: the frame is seen from a fixed
    // place behind and above the first car instead, looking at it unrolled.
    const std::vector<krNewCar*> cars = demo.Cars();
    ASSERT_FALSE(cars.empty());
    krOrientationData pose{};
    krSendMessage<krOrientation>(*cars.front(), pose);
    krEntityCamera* camera = layer->FirstCamera();
    ASSERT_NE(camera, nullptr);
    LookAt(*camera, pose.position + kDemoFrameCameraOffset, pose.position);
    // The sun's flare shows what the occlusion test of the frame before saw:
    // the same frame drawn once before, its test finished, makes it certain.
    drawndemo::DrawFrame(*gl.video, *layer);
    gl.video->GetDevice()->FinishDraws();
    drawndemo::DrawFrame(*gl.video, *layer);
    lighting->RemovePostRenderer(&keeper);
    D3D9DeviceObject* picture = DeviceObjectOf(keeper.picture);
    ASSERT_NE(picture, nullptr);
    const gfx::Ref<gfx::Surface> surface = picture->GetDeviceSurface(0);
    ASSERT_TRUE(surface);
    gl.video->GetDevice()->FinishDraws();
    EXPECT_EQ(CompareWithGolden(*surface, "tests/game/root/frame/golden/DemoRaceFrame.png",
                                kDemoFrameTolerance, kDemoFrameDifferingShare),
              "");
}
