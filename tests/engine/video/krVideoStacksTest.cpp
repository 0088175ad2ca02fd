/*
 * Tests the render-target and depth-stencil stacks of the scratch device. Set replaces the bottom
 * entry, push adds an entry, and pop returns and binds what lies below. Once only the bottom is
 * left, a pop falls back to the back buffer or to the device's own depth buffer. Each test reads
 * the stack vector, the bound target and the device's recorded calls.
 */
#include "tests/engine/video/krVideoScratchDevice.h"

#include <gtest/gtest.h>

namespace
{

using gfx::Call;

class StacksTest : public ::testing::Test
{
protected:
    StacksTest() { CreateTestRenderer(video, window, 640, 480); }

    ScratchDevice video;
    TestVideoWindow window;
    // Declared before a and b, so it is destroyed after them and their destructors still have a
    // count to raise.
    int deleted = 0;
    ScratchObject a{krTexture::kRenderTargetSurfaceKind, deleted};
    ScratchObject b{krTexture::kRenderTargetSurfaceKind, deleted};
};

TEST_F(StacksTest, APopReturnsToWhatWasCurrentBeforeThePush)
{
    video.SetRenderTarget(&a, 0);
    video.PushRenderTarget(&b, 0);
    EXPECT_EQ(video.GetRenderTarget(), &b);
    EXPECT_EQ(video.RenderTargetStack, (std::vector<krTargetEntry>{{&a, 0}, {&b, 0}}));
    EXPECT_EQ(video.PopRenderTarget(), &a);
    EXPECT_EQ(video.GetRenderTarget(), &a);
    EXPECT_EQ(video.RenderTargetStack, (std::vector<krTargetEntry>{{&a, 0}}));
}

TEST_F(StacksTest, PoppingToTheBottomOrPastItBindsTheBackBuffer)
{
    video.PushRenderTarget(&a, 0);
    // Cleared so that only the binds the pop makes are counted below.
    video.GetDevice()->GetRecorder().Clear();
    EXPECT_EQ(video.PopRenderTarget(), nullptr);
    EXPECT_EQ(video.GetRenderTarget(), nullptr);
    EXPECT_EQ(RecordedCalls(video, {Call::SetRenderTarget}).size(), 1u);
    // The pop also resets the viewport to the whole 640 by 480 back buffer the fixture made.
    EXPECT_EQ(video.GetDevice()->GetViewport(), (gfx::Viewport{0, 0, 640, 480, 0.0f, 1.0f}));

    // Nothing pushed: the back buffer again, and the bottom entry stays.
    video.SetRenderTarget(&b, 0);
    EXPECT_EQ(video.PopRenderTarget(), nullptr);
    EXPECT_EQ(video.GetRenderTarget(), nullptr);
    EXPECT_EQ(video.RenderTargetStack, std::vector<krTargetEntry>{krTargetEntry{}});
}

TEST_F(StacksTest, TheDepthStackBindsTheDevicesDepthBufferAtTheBottom)
{
    ScratchObject depth(krTexture::kDepthStencilSurfaceKind, deleted);
    video.PushDepthStencil(&depth, 0);
    EXPECT_EQ(video.GetDepthStencil(), &depth);
    video.GetDevice()->GetRecorder().Clear();
    EXPECT_EQ(video.PopDepthStencil(), nullptr);
    EXPECT_EQ(video.GetDepthStencil(), nullptr);
    const std::vector<gfx::CallRecord> binds = RecordedCalls(video, {Call::SetDepthStencilSurface});
    ASSERT_EQ(binds.size(), 1u);
    gfx::Ref<gfx::Surface> own;
    video.GetDevice()->GetDepthStencilSurface(own);
    // The one bind names the device's own depth surface, compared by Id.
    EXPECT_EQ(binds[0].obj, own->Id());
    EXPECT_EQ(video.PopDepthStencil(), nullptr);
    EXPECT_EQ(video.DepthStencilStack, std::vector<krTargetEntry>{krTargetEntry{}});
}

} // namespace
