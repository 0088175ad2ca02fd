/*
 * Checks depth-stencil surfaces made by the D3D9 video layer: how an engine format code becomes a
 * device depth format, how multisample quality is clamped, what a refused creation logs, and how
 * binding and clearing behave. The fixture's Make helper packs width and height into the size
 * array that CreateDepthStencil takes. It wraps the result so the surface is released when the
 * test ends, and that release removes it from the video's DepthStencils list.
 */
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/D3D9Formats.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"

#include <memory>

namespace
{

using gfx::Call;

class DepthStencilTest : public DeviceTest
{
protected:
    // By default the surface is single-sampled and has no paired colour texture.
    std::unique_ptr<krTexture> Make(int32_t width, int32_t height, int32_t formatCode, bool discard,
                                    int32_t multisampleType = 0, int32_t quality = 0,
                                    krTexture* colour = nullptr)
    {
        const int32_t size[2] = {width, height};
        return std::unique_ptr<krTexture>(
            video.CreateDepthStencil(size, formatCode, discard, colour, multisampleType, quality));
    }
};

TEST_F(DepthStencilTest, ASurfaceTakesTheFirstSuitableDepthFormat)
{
    ConsoleCapture console(3);
    // Creation evicts managed resources first, as the call count below shows.
    std::unique_ptr<krTexture> made = Make(256, 128, 12, true); // D24S8
    auto& surface = static_cast<D3D9DepthStencilSurface&>(*made);
    EXPECT_EQ(made->GetType(), krTexture::kDepthStencilSurfaceKind);
    EXPECT_EQ(surface.GetFormat(), 13) << "every depth surface answers the D16 code";
    EXPECT_EQ(surface.Format, gfx::Format::D24S8);
    EXPECT_EQ(surface.GetImageWidth(), 256.0f);
    EXPECT_EQ(surface.GetImageHeight(), 128.0f);
    ASSERT_NE(surface.Surface, nullptr);
    EXPECT_EQ(surface.Surface->GetFormat(), gfx::Format::D24S8);
    EXPECT_EQ(console.Count(u"D3D9Video: DepthStencil surface created"), 1);
    EXPECT_EQ(Count(Call::EvictManagedResources), 1u);
    EXPECT_EQ(video.DepthStencils.size(), 1u);

    // Codes without a depth candidate list get no format.
    EXPECT_EQ(video.PickDepthStencilFormat(gfx::Format::X8R8G8B8, ToD3DFormat(0)), gfx::Format::Unknown);
    // A depth format passed in the code's place has no candidate list either and yields Unknown.
    EXPECT_EQ(video.PickDepthStencilFormat(gfx::Format::X8R8G8B8, gfx::Format::D24X8), gfx::Format::Unknown);
    made.reset();
    EXPECT_TRUE(video.DepthStencils.empty());
}

TEST_F(DepthStencilTest, FormatChecksAreCachedAndDepthMatchesAreNot)
{
    // A second identical query must be answered from FormatSupportCache, which grows by one entry
    // only.
    const size_t cached = video.FormatSupportCache.size();
    const gfx::Result first =
        video.CheckFormat(gfx::Usage::DepthStencil, gfx::ResourceType::Surface, gfx::Format::D16);
    EXPECT_EQ(video.CheckFormat(gfx::Usage::DepthStencil, gfx::ResourceType::Surface, gfx::Format::D16),
              first);
    EXPECT_EQ(video.FormatSupportCache.size(), cached + 1);
    // CheckDepthMatch bypasses the cache; this only confirms that it passes for this pair.
    EXPECT_TRUE(gfx::Succeeded(video.CheckDepthMatch(gfx::Format::X8R8G8B8, gfx::Format::D16)));
}

TEST_F(DepthStencilTest, TheQualityIsClampedToWhatTheDeviceOffers)
{
    uint32_t levels = 0;
    ASSERT_TRUE(gfx::Succeeded(video.Direct3D->CheckDeviceMultiSampleType(
        0, gfx::DeviceType::Hal, gfx::Format::X8R8G8B8, true, gfx::Samples(4), &levels)));
    // levels is the count the device reports, so valid qualities run from 0 to levels - 1.
    ASSERT_GT(levels, 0u);
    // Quality 1000 is above that range and is cut to levels - 1.
    std::unique_ptr<krTexture> high = Make(64, 64, 12, false, 4, 1000);
    EXPECT_EQ(static_cast<D3D9DepthStencilSurface&>(*high).MultisampleQuality, levels - 1);
    // A type the device refuses gives quality 0, never -1.
    std::unique_ptr<krTexture> refused = Make(64, 64, 12, false, 99, 3);
    EXPECT_EQ(static_cast<D3D9DepthStencilSurface&>(*refused).MultisampleQuality, 0u);
    // A negative request is raised to 0.
    EXPECT_EQ(video.ClampMultisampleQuality(gfx::Format::X8R8G8B8, gfx::Samples(4), -5), 0u);
}

TEST_F(DepthStencilTest, ARefusedSurfaceSaysWhatItWasAskedFor)
{
    ConsoleCapture console(1);
    // The first depth-surface create fails, so the surface is left without a device object.
    device().Failures().FailCreate(gfx::CreateKind::DepthStencil, gfx::Result::OutOfVideoMemory, 1);
    std::unique_ptr<krTexture> made = Make(1024, 768, 12, true);
    EXPECT_EQ(static_cast<D3D9DepthStencilSurface&>(*made).Surface, nullptr);
    EXPECT_EQ(console.Count(u"D3D9Video: Failed creating DepthStencil surface"), 1);
    // The log repeats the request: the size, the device format picked for code 12, and the
    // auto-discard flag.
    EXPECT_EQ(console.Count(u"D3D9Video: Size = 1024, 768"), 1);
    EXPECT_EQ(console.Count(u"D3D9Video: Format = 75"), 1);
    EXPECT_EQ(console.Count(u"D3D9Video: AutoDiscard = 1"), 1);
    EXPECT_EQ(Count(Call::EvictManagedResources), 1u) << "no retry";

    // Binding it leaves the pass without a depth buffer.
    video.SetDepthStencil(made.get(), 0);
    gfx::Ref<gfx::Surface> bound;
    device().GetDepthStencilSurface(bound);
    EXPECT_EQ(bound.Get(), nullptr);
    // The video still records the surface as current even though the device holds no depth buffer.
    EXPECT_EQ(video.GetDepthStencil(), made.get());
    made.reset();
    EXPECT_EQ(video.GetDepthStencil(), nullptr) << "a dying current surface is unbound";
}

TEST_F(DepthStencilTest, BindingSwitchesBetweenTheSurfaceAndTheDevicesOwn)
{
    // Code 13 gives a surface without stencil, which the clear below relies on.
    std::unique_ptr<krTexture> made = Make(640, 480, 13, false);
    video.SetDepthStencil(made.get(), 0);
    gfx::Ref<gfx::Surface> bound;
    device().GetDepthStencilSurface(bound);
    EXPECT_EQ(bound.Get(), static_cast<D3D9DepthStencilSurface&>(*made).Surface.Get());
    EXPECT_EQ(video.DepthStencilStack.back(), (krTargetEntry{made.get(), 0}));
    // A D16 surface has no stencil to clear.
    device().GetRecorder().Clear();
    // With this surface bound, the stencil bit is dropped from the device clear; after unbinding,
    // the device's own depth surface gets both bits.
    video.Clear(krClearDepth | krClearStencil, nullptr, 1.0f, 0);
    video.SetDepthStencil(nullptr, 0);
    video.Clear(krClearDepth | krClearStencil, nullptr, 1.0f, 0);
    const std::vector<gfx::CallRecord> clears = RecordedCalls(video, {Call::Clear});
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].args[0], gfx::ClearFlags::ZBuffer);
    EXPECT_EQ(clears[1].args[0], gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil);
    device().GetDepthStencilSurface(bound);
    // Binding null restores DefaultDepthSurface rather than leaving no depth buffer.
    EXPECT_EQ(bound.Get(), video.DefaultDepthSurface);
}

} // namespace
