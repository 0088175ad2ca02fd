/*
 * Checks per-frame D3D9Video operations against the recorded device calls: scene nesting, render
 * states sent through the state cache, Clear's flags and colour packing, the aspect ratio and
 * viewport truncation. It also covers Present and the LOD bias, front-buffer capture, and
 * rebinding the back buffer. Each test starts with a 640 x 480 renderer and an empty call record.
 */
#include "engine/core/config/krVariables.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using gfx::Call;

class FrameTest : public ::testing::Test
{
protected:
    FrameTest()
    {
        CreateTestRenderer(*video, window, 640, 480);
        device().GetRecorder().Clear();
    }

    gfx::Device& device() { return *video->GetDevice(); }
    // Gives the values set for one render state in call order, so a repeat the cache failed to
    // drop would show twice.
    std::vector<uint32_t> RenderStates(gfx::RenderState state) const
    {
        std::vector<uint32_t> values;
        for (const gfx::CallRecord& call : RecordedCalls(*video, {Call::SetRenderState}))
            if (call.args[0] == uint32_t(state)) values.push_back(call.args[1]);
        return values;
    }

    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
};

TEST_F(FrameTest, NestedScenesReachTheDeviceOnceAndOnlyTheOutermostZeroesTheCounts)
{
    video->BeginScene();
    // Set after the outermost BeginScene, so the nested ones must leave it alone.
    video->Stats.DrawCalls = 5;
    video->BeginScene();
    video->BeginScene();
    EXPECT_EQ(video->Stats.DrawCalls, 5);
    video->EndScene();
    video->EndScene();
    EXPECT_TRUE(device().InScene());
    video->EndScene();
    video->EndScene(); // one too many changes nothing
    // Three begins and four ends reach the device as one pair.
    EXPECT_EQ(RecordedKinds(*video, {Call::BeginScene, Call::EndScene}),
              (std::vector<Call>{Call::BeginScene, Call::EndScene}));
    EXPECT_EQ(video->SceneDepth, 0);

    video->BeginScene();
    // The next outermost scene zeroes the counts.
    EXPECT_EQ(video->Stats.DrawCalls, 0);
    video->EndScene();
    EXPECT_EQ(RecordedCalls(*video, {Call::BeginScene}).size(), 2u);
}

TEST_F(FrameTest, TheOutermostSceneSetsCullingTheInstancingSwitchAndTheFillModeThroughTheCache)
{
    video->BeginScene();
    video->EndScene();
    video->Wireframe = true;
    video->BeginScene();
    video->EndScene();
    // Cull mode and the INST switch go out once over two scenes because the cache drops the
    // repeat; fill mode is 3 (solid), then 2 once Wireframe is set.
    EXPECT_EQ(RenderStates(gfx::RenderState::CullMode), std::vector<uint32_t>{1});
    EXPECT_EQ(RenderStates(gfx::RenderState::PointSize), std::vector<uint32_t>{uint32_t(gfx::Format::INST)});
    EXPECT_EQ(RenderStates(gfx::RenderState::FillMode), (std::vector<uint32_t>{3, 2}));

    // The operation sets the fill mode at once, through the same cache.
    video->SetWireframe(true);
    // SetWireframe(true) above sent nothing, because fill mode was already 2; false sends 3, and
    // the repeated false sends nothing.
    video->SetWireframe(false);
    video->SetWireframe(false);
    EXPECT_EQ(RenderStates(gfx::RenderState::FillMode), (std::vector<uint32_t>{3, 2, 3}));
}

TEST_F(FrameTest, ClearKeepsItsFlagsPacksTheColourAndClearsEverything)
{
    struct Case
    {
        int32_t flags;
        krColor colour;
        uint32_t deviceFlags;
        uint32_t argb;
    };
    const float nan = std::nanf("");
    // Channels are clamped to 0-1, scaled by 255 and truncated, with NaN giving 0: 0.5 becomes
    // 0x7F, 0.25 becomes 0x3F, 2.0 becomes 0xFF and -1 becomes 0, and alpha is the top byte.
    const Case cases[] = {
        {7, {1.0f, 0.5f, 0.0f, 1.0f}, 7, 0xFFFF7F00},
        // Unknown bits go; the device's own depth buffer has stencil bits.
        {0xFC, {0.0f, 0.0f, 0.0f, 0.0f}, 4, 0x00000000},
        {1, {2.0f, -1.0f, 0.5f, 1.5f}, 1, 0xFFFF007F},
        {2, {nan, 0.25f, 1.0f, nan}, 2, 0x00003FFF},
    };
    for (const Case& c : cases)
        video->Clear(c.flags, &c.colour, 0.5f, 3);
    const std::vector<gfx::CallRecord> clears = RecordedCalls(*video, {Call::Clear});
    ASSERT_EQ(clears.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        // The device flags are the input masked to the three known bits, so 0xFC & 7 is 4.
        EXPECT_EQ(clears[i].args[0], cases[i].deviceFlags) << i;
        EXPECT_EQ(clears[i].args[1], cases[i].argb) << i;
        // Stencil 3 passes through unchanged, and depth is recorded as its float bits.
        EXPECT_EQ(clears[i].args[2], 3u) << i;
        EXPECT_EQ(clears[i].args[3], 0x3F000000u) << i; // depth 0.5
        EXPECT_EQ(clears[i].args[4], 0u) << i;          // no rectangles: the whole target
    }
}

TEST_F(FrameTest, TheAspectRatioFollowsTheSizeAndKeepsItsValueAtHeightZero)
{
    video->BeginScene();
    EXPECT_FLOAT_EQ(video->AspectRatio, 640.0f / 480.0f);
    // With height 0, the ratio keeps its last value instead of dividing by zero.
    video->Height = 0;
    video->BeginScene();
    EXPECT_FLOAT_EQ(video->AspectRatio, 640.0f / 480.0f);
    EXPECT_TRUE(std::isfinite(video->AspectRatio));
}

TEST_F(FrameTest, TheViewportTruncatesItsRectangleAndGivesTheLineShaderItsParent)
{
    krShaderParams scene;
    const float rect[4] = {10.7f, 20.2f, 320.9f, 240.5f};
    // The rectangle is left, top, right, bottom. Each edge is truncated before the size is taken,
    // giving 320 - 10 = 310 wide and 240 - 20 = 220 high, while ViewportRect keeps the floats.
    video->SetViewport(&scene, rect, 0.25f, 0.75f);
    const gfx::Viewport viewport = device().GetViewport();
    EXPECT_EQ(viewport, (gfx::Viewport{10, 20, 310, 220, 0.25f, 0.75f}));
    EXPECT_EQ(video->ViewportWidth, 310);
    EXPECT_EQ(video->ViewportHeight, 220);
    EXPECT_EQ(video->ViewportRect[2], 320.9f);
    EXPECT_EQ(video->LineShader->GetParent(), &scene);

    video->SetViewport(nullptr, rect, 0.0f, 1.0f);
    EXPECT_EQ(video->LineShader->GetParent(), &scene) << "no block keeps the parent";
    // scene is local, so the shader's parent is cleared before scene goes out of scope.
    video->LineShader->SetParent(nullptr);
}

TEST_F(FrameTest, PresentShowsTheFrameAndReadsTheLodBiasEveryTime)
{
    EXPECT_EQ(video->LodBias, -1.5f);
    // The variable takes effect only at the next Present.
    krVariables.Set(krString(u"LODBias"), krString(u"0.25"));
    EXPECT_EQ(video->LodBias, -1.5f);
    video->Present();
    EXPECT_EQ(video->LodBias, 0.25f);
    // Restores the default for later tests, because krVariables is shared.
    krVariables.Set(krString(u"LODBias"), krString(u"-1.5"));
    EXPECT_EQ(device().PresentCount(), 1u);
    EXPECT_EQ(RecordedKinds(*video, {Call::TestCooperativeLevel, Call::Present}),
              (std::vector<Call>{Call::TestCooperativeLevel, Call::Present}));
}

TEST_F(FrameTest, TheFrontBufferIsTheWindowsClientAreaOnTheScreen)
{
    const krColor blue{0.0f, 0.0f, 1.0f, 0.5f};
    video->Clear(krClearColor, &blue, 1.0f, 0);
    video->Present();
    std::vector<uint32_t> pixels{1, 2, 3};
    int32_t width = 0, height = 0;
    ASSERT_EQ(video->CaptureFrontBuffer(pixels, &width, &height), 1);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Capture resizes the vector to the client area, and each pixel is opaque blue even though the
    // clear's alpha was 0.5.
    EXPECT_EQ(pixels, std::vector<uint32_t>(size_t(640) * 480, 0xFF0000FF));

    // A window partly off the screen: the screen ends after 20 columns.
    window.client = {1900, 0, 2540, 480};
    video->Present();
    ASSERT_EQ(video->CaptureFrontBuffer(pixels, &width, &height), 1);
    EXPECT_EQ(pixels[19], 0xFF0000FFu);
    // Columns past the screen edge read as opaque black, down to the last pixel.
    EXPECT_EQ(pixels[20], 0xFF000000u);
    EXPECT_EQ(pixels[size_t(479) * 640 + 639], 0xFF000000u);

    window.fullscreen = true;
    // In fullscreen the capture still covers 640 columns.
    ASSERT_EQ(video->CaptureFrontBuffer(pixels, &width, &height), 1);
    EXPECT_EQ(width, 640);
}

TEST_F(FrameTest, TheBackBufferBindsAgainWithAFullViewport)
{
    const float small[4] = {0, 0, 10, 10};
    video->SetViewport(nullptr, small, 0.0f, 1.0f);
    device().GetRecorder().Clear();
    // Binding the back buffer also sets a viewport over the full 640 x 480, replacing the 10 x 10
    // one.
    video->SetRenderTarget(nullptr, 0);
    EXPECT_EQ(RecordedKinds(*video, {Call::SetRenderTarget, Call::SetViewport}),
              (std::vector<Call>{Call::SetRenderTarget, Call::SetViewport}));
    EXPECT_EQ(device().GetViewport(), (gfx::Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
    EXPECT_EQ(video->GetRenderTarget(), nullptr);

    krRenderPass pass;
    pass.ClearFlags = krClearColor | krClearDepth;
    pass.ClearColor = krColor::White;
    video->BeginRenderPass(pass);
    const std::vector<gfx::CallRecord> clears = RecordedCalls(*video, {Call::Clear});
    ASSERT_EQ(clears.size(), 1u);
    // Colour and depth flags arrive as 3, and white packs as 0xFFFFFFFF.
    EXPECT_EQ(clears[0].args[0], 3u);
    EXPECT_EQ(clears[0].args[1], 0xFFFFFFFFu);
}

} // namespace
