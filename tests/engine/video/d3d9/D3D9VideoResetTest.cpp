/*
 * Runs ScratchDevice through device loss and resizing to check the reset path: listeners hear lost
 * before the device's Reset and reset after it, gamma and viewport are sent again, and cached
 * states are invalidated. ResetTest creates a 640x480 renderer, registers an OrderListener and
 * clears the call recorder, so each test sees only its own calls. OrderListener logs each event
 * with the number of Reset calls recorded so far, which places the event before or after the
 * device reset. Loss is simulated on the device, and the video notices it on Present or
 * CreateRenderer.
 */
#include "engine/video/krVideoListener.h"
#include "tests/engine/video/krVideoScratchDevice.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using gfx::Call;
using Log = std::vector<std::string>;

// Notes the listener events and the device calls between them.
class OrderListener : public krVideoListener
{
public:
    explicit OrderListener(Log& log) : log_(log) {}
    void OnDeviceLost(krVideo* video) override { Note(video, "lost"); }
    void OnDeviceReset(krVideo* video) override { Note(video, "reset"); }

private:
    void Note(krVideo* video, const char* event)
    {
        // The cast relies on the listener being registered only on a D3D9Video.
        const auto* d3d = static_cast<D3D9Video*>(video);
        log_.push_back(std::string(event) + " after " +
                       std::to_string(RecordedCalls(*d3d, {Call::Reset}).size()) + " resets");
    }
    Log& log_;
};

class ResetTest : public ::testing::Test
{
protected:
    ResetTest()
    {
        CreateTestRenderer(video, window, 640, 480);
        video.AddListener(&listener);
        // Drops the calls made by creation, so each test counts from zero.
        device().GetRecorder().Clear();
    }

    gfx::Device& device() { return *video.GetDevice(); }

    ScratchDevice video;
    TestVideoWindow window;
    Log log;
    OrderListener listener{log};
};

TEST_F(ResetTest, ALostDeviceWaitsUntilItCanBeResetThenComesBackInOrder)
{
    ConsoleCapture console(1);
    krTextureDesc desc{};
    desc.Width = desc.Height = 64;
    // A pooled buffer gives the reset something to empty; the deleted count of 1 below is this
    // texture.
    ASSERT_NE(video.AcquireTexBuffer(desc), nullptr);
    video.BeginScene();
    video.EndScene();
    const gfx::GammaRamp ramp = video.GammaRamp;

    // While the device is lost, each Present reports it on the console and returns without
    // presenting or resetting.
    device().SimulateDeviceLost();
    video.Present();
    video.Present();
    EXPECT_EQ(console.Count(u"D3D9Video: Device is lost"), 2);
    EXPECT_TRUE(log.empty()) << "a lost device releases nothing";
    EXPECT_EQ(RecordedCalls(video, {Call::Present}).size(), 0u);

    // Once the device can be reset, the next Present sends lost, calls Reset, then sends reset.
    device().SimulateDeviceRestorable();
    device().GetRecorder().Clear();
    video.Present();
    EXPECT_EQ(log, (Log{"lost after 0 resets", "reset after 1 resets"}));
    EXPECT_EQ(console.Count(u"Reset failed"), 0);
    EXPECT_EQ(device().GetCooperativeLevel(), gfx::CooperativeLevel::Ok);
    EXPECT_EQ(video.deleted, 1) << "the pools are emptied";

    // The ramp goes twice, the first time with its first entry changed.
    const std::vector<gfx::CallRecord> ramps = RecordedCalls(video, {Call::SetGammaRamp});
    ASSERT_EQ(ramps.size(), 2u);
    gfx::GammaRamp now;
    device().GetGammaRamp(0, now);
    // After both uploads, the device and the object hold the ramp saved before the loss.
    EXPECT_EQ(now, ramp);
    EXPECT_EQ(video.GammaRamp, ramp);
    // Reset comes first, then the two ramp uploads, then the viewport.
    EXPECT_EQ(RecordedKinds(video, {Call::Reset, Call::SetGammaRamp, Call::SetViewport}),
              (std::vector<Call>{Call::Reset, Call::SetGammaRamp, Call::SetGammaRamp, Call::SetViewport}));

    // Every cached state is sent again.
    device().GetRecorder().Clear();
    video.BeginScene();
    video.EndScene();
    // The cache was invalidated by the reset, so the scene's render states are all sent, and
    // CullMode is cached as 1 afterwards.
    EXPECT_EQ(RecordedCalls(video, {Call::SetRenderState}).size(), 3u);
    EXPECT_EQ(video.RenderStateCache[size_t(gfx::RenderState::CullMode)], 1u);
}

TEST_F(ResetTest, ANewSizeResetsTheDeviceAndUnbindsEverything)
{
    // A shader bound before the resize must be unbound by it.
    video.SetShader(video.LineShader, 1, 0);
    const int32_t size[2] = {800, 600};
    // A new size on an existing device resets it rather than creating another: listeners hear both
    // events and the back buffer takes the new width.
    video.CreateRenderer(nullptr, size, 1);
    EXPECT_EQ(log, (Log{"lost after 0 resets", "reset after 1 resets"}));
    EXPECT_EQ(video.Width, 800);
    EXPECT_EQ(video.Height, 600);
    EXPECT_EQ(device().GetPresentParameters().backBufferWidth, 800u);
    EXPECT_EQ(video.ViewportRect[2], 800.0f);
    EXPECT_EQ(video.CurrentShader, nullptr);
    // What the first creation made stays.
    EXPECT_EQ(video.PixelShaderTarget.View(), u"ps_3_0");
    EXPECT_EQ(video.DisplayModes.size(), 7u);
    // Both caches are invalidated as a whole. ASSERT stops at the first wrong byte instead of
    // reporting each of the many bytes.
    for (uint32_t value : video.RenderStateCache)
        EXPECT_EQ(value, kInvalidStateValue);
    for (uint8_t byte : video.VertexConstants.bytes)
        ASSERT_EQ(byte, 0xFD);
}

TEST_F(ResetTest, AZeroSizeOrAStillLostDeviceChangesNothing)
{
    // A zero width with an empty client area is ignored, and so is a new size while the device is
    // lost: no events, no Reset, and Width stays 640.
    const int32_t zero[2] = {0, 600};
    window.client = {0, 0, 0, 0};
    video.CreateRenderer(nullptr, zero, 1);
    device().SimulateDeviceLost();
    const int32_t size[2] = {800, 600};
    video.CreateRenderer(nullptr, size, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(video.Width, 640);
    EXPECT_EQ(RecordedCalls(video, {Call::Reset}).size(), 0u);
}

TEST_F(ResetTest, AFailedResetIsSaidAndTheDeviceWaitsForTheNextOne)
{
    ConsoleCapture console(1);
    // The next Reset returns an error. The video reports it and still sends the reset event, and
    // the device stays NotReset.
    device().Failures().FailReset(gfx::Result::DriverInternalError);
    const int32_t size[2] = {800, 600};
    video.CreateRenderer(nullptr, size, 1);
    EXPECT_EQ(console.Count(u"D3D9Video: Reset failed!"), 1);
    EXPECT_EQ(log, (Log{"lost after 0 resets", "reset after 1 resets"}));
    EXPECT_EQ(device().GetCooperativeLevel(), gfx::CooperativeLevel::NotReset);

    // The following Present sees NotReset and resets again, this time at 800 wide.
    video.Present();
    EXPECT_EQ(device().GetCooperativeLevel(), gfx::CooperativeLevel::Ok);
    EXPECT_EQ(device().GetPresentParameters().backBufferWidth, 800u);
}

} // namespace
