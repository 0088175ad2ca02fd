// The demo race drawn lit on the OpenGL backend (llvmpipe without a GPU): the
// demo mission on the demo's built data with the random seed 7, stepped until
// the race starts and a fixed number of world steps more, and one frame drawn
// from a fixed place behind the first car; its lit picture (after bloom
// and overlay, as the post-renderers see it) matches the reviewed golden image
// within three steps a channel, with a small share of pixels allowed to differ
// since llvmpipe's rasterising may shift between Mesa versions. Motion blur
// is off: a blurred frame would depend on the one before it.
#include "engine/video/D3D9DeviceObject.h"
#include "game/fx/lighting/krPostRenderer.h"
#include "tests/game/root/frame/krDemoRaceFrameRig.h"
#include "tests/support/krGoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr int32_t kDemoFrameWidth = 320;
constexpr int32_t kDemoFrameHeight = 180;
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
} // namespace

TEST(krDemoRaceFrame, TheLitFrameOfTheDemoRaceMatchesItsGolden)
{
    ASSERT_TRUE(std::filesystem::exists(krBuildPath("demo/stage/Shaders")))
        << "the demo target builds its data";
    drawndemo::DemoRaceFrame frame(kDemoFrameWidth, kDemoFrameHeight,
                                   {{u"FixedFPS", u"60"},
                                    {u"DynamicShadows", u"1"},
                                    {u"PostFX", u"1"},
                                    {u"MotionBlur", u"0"},
                                    {u"SHOWLOADING", u"0"},
                                    {u"CharacterScale", u"10"}});
    ASSERT_EQ(frame.failure, "");
    LitPictureKeeper keeper;
    frame.lighting->AddPostRenderer(&keeper);
    D3D9Video& video = *frame.gl.video;
    // The sun's flare shows what the occlusion test of the frame before saw:
    // the same frame drawn once before, its test finished, makes it certain.
    frame.Draw();
    video.GetDevice()->FinishDraws();
    frame.Draw();
    frame.lighting->RemovePostRenderer(&keeper);
    D3D9DeviceObject* picture = DeviceObjectOf(keeper.picture);
    ASSERT_NE(picture, nullptr);
    const gfx::Ref<gfx::Surface> surface = picture->GetDeviceSurface(0);
    ASSERT_TRUE(surface);
    video.GetDevice()->FinishDraws();
    EXPECT_EQ(CompareWithGolden(*surface, "tests/game/root/frame/golden/DemoRaceFrame.png",
                                kDemoFrameTolerance, kDemoFrameDifferingShare),
              "");
}
