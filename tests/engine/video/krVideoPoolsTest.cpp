/*
 * Checks the video's pools of textures, depth-stencil buffers and render-target buffers on a
 * ScratchDevice that counts what it makes and deletes and can be told to fail. An Acquire call
 * reuses a free pooled object with the same key and marks it in use. Otherwise it creates one and
 * logs a "Creating new" line. ReleaseBuffer makes an object free again in the pool of its own
 * kind, and krVideo::ReleasePooledBuffers deletes every pooled object, whether in use or free.
 * ConsoleCapture collects the log lines, so a test can tell a reuse from a creation.
 */
#include "tests/engine/video/krVideoScratchDevice.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

krTextureDesc Desc(int32_t width, int32_t height)
{
    krTextureDesc desc{};
    desc.Width = desc.AllocWidth = width;
    desc.Height = desc.AllocHeight = height;
    // Every other field is zero, so descriptions of equal size give equal keys.
    desc.RenderTarget = 1;
    return desc;
}

// Each test starts and ends with empty pools: the device empties them when it goes.
class PoolsTest : public ::testing::Test
{
protected:
    ScratchDevice video;
    ConsoleCapture console;
};

TEST_F(PoolsTest, AnObjectIsHandedToOneHolderAtATimeAndReusedOnceGivenBack)
{
    const krTextureDesc desc = Desc(256, 128);
    krTexture* first = video.AcquireTexBuffer(desc);
    krTexture* second = video.AcquireTexBuffer(desc);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // Two requests while the first object is still held make two objects.
    EXPECT_EQ(console.Count(u"Creating new texbuffer(256, 128)"), 2);

    video.ReleaseBuffer(first);
    // A reuse logs nothing and makes nothing.
    EXPECT_EQ(video.AcquireTexBuffer(desc), first);
    EXPECT_EQ(console.Lines().size(), 2u);
    EXPECT_EQ(video.made, 2);
}

TEST_F(PoolsTest, AnObjectTakenFromThePoolIsNotHandedOutTwice)
{
    const krTextureDesc desc = Desc(32, 32);
    const int32_t size[2] = {32, 32};
    // The same take, release and take sequence runs on each of the three pools.
    const std::function<krTexture*()> acquires[] = {
        [&] { return video.AcquireTexBuffer(desc); },
        [&] { return video.AcquireDSBuffer(size, 12, false, 0, 0); },
        [&] { return video.AcquireRTBuffer(desc, 0, 0); },
    };
    for (const auto& acquire : acquires)
    {
        krTexture* first = acquire();
        video.ReleaseBuffer(first);
        ASSERT_EQ(acquire(), first);
        // The third request makes a new object, so each pool makes two and six are made in all.
        EXPECT_NE(acquire(), first) << "the hit is in use again";
    }
    EXPECT_EQ(video.made, 6);
}

TEST_F(PoolsTest, DescriptionsAreKeysByteForByte)
{
    const krTextureDesc clean = Desc(64, 64);
    krTextureDesc stray = clean;
    stray.Reserved = 1; // a description that was not value-initialised
    krTexture* a = video.AcquireTexBuffer(clean);
    video.ReleaseBuffer(a);
    // Keys compare every byte, so the stray Reserved value misses the pooled texture.
    EXPECT_NE(video.AcquireTexBuffer(stray), a);

    krTexture* target = video.AcquireRTBuffer(clean, 0, 0);
    video.ReleaseBuffer(target);
    // The same description with multisample 2 misses, and the original key then hits.
    EXPECT_NE(video.AcquireRTBuffer(clean, 2, 0), target) << "the multisample type is part of the key";
    EXPECT_EQ(video.AcquireRTBuffer(clean, 0, 0), target);
    EXPECT_EQ(console.Count(u"Creating new rtbuffer"), 2);
}

TEST_F(PoolsTest, DepthRequestsDifferingInAnyValueGetTheirOwnSurface)
{
    const int32_t size[2] = {512, 512};
    krTexture* base = video.AcquireDSBuffer(size, 12, false, 0, 0);
    video.ReleaseBuffer(base);
    const int32_t other[2] = {512, 256};
    EXPECT_NE(video.AcquireDSBuffer(size, 12, true, 0, 0), base);
    EXPECT_NE(video.AcquireDSBuffer(size, 12, false, 4, 0), base);
    EXPECT_NE(video.AcquireDSBuffer(size, 12, false, 0, 1), base);
    EXPECT_NE(video.AcquireDSBuffer(size, 13, false, 0, 0), base);
    EXPECT_NE(video.AcquireDSBuffer(other, 12, false, 0, 0), base);
    EXPECT_EQ(video.AcquireDSBuffer(size, 12, false, 0, 0), base);
    // The five differing requests plus the first one give six creations.
    EXPECT_EQ(console.Count(u"Creating new dsbuffer"), 6);
}

TEST_F(PoolsTest, AnObjectGoesBackToThePoolOfItsKind)
{
    // A texture request that gives a colour surface: looked for among the
    // render targets, where no entry holds it, so it stays out of use.
    video.textureKind = krTexture::kRenderTargetSurfaceKind;
    const krTextureDesc desc = Desc(32, 32);
    krTexture* surface = video.AcquireTexBuffer(desc);
    video.ReleaseBuffer(surface);
    // The released surface never went back into the texture pool, so a new one is made.
    EXPECT_NE(video.AcquireTexBuffer(desc), surface);

    // Objects no pool holds, and null, change nothing.
    int deleted = 0;
    ScratchObject stranger(0, deleted);
    video.ReleaseBuffer(&stranger);
    video.ReleaseBuffer(nullptr);
    // Only the two texture surfaces were made; the stranger and null left the pools unchanged.
    EXPECT_EQ(video.made, 2);
}

TEST_F(PoolsTest, AFailedCreationReturnsNullAndIsTriedAgainNextTime)
{
    // While failing, creation gives null and nothing is pooled, so each request tries again and
    // logs again.
    video.fails = true;
    const krTextureDesc desc = Desc(16, 16);
    EXPECT_EQ(video.AcquireTexBuffer(desc), nullptr);
    EXPECT_EQ(video.AcquireTexBuffer(desc), nullptr);
    EXPECT_EQ(console.Count(u"Creating new texbuffer(16, 16)"), 2);
    video.fails = false;
    krTexture* made = video.AcquireTexBuffer(desc);
    ASSERT_NE(made, nullptr);
    video.ReleaseBuffer(made);
    EXPECT_EQ(video.AcquireTexBuffer(desc), made);
    EXPECT_EQ(console.Count(u"Creating new texbuffer(16, 16)"), 3);
}

TEST_F(PoolsTest, ReleasingThePoolsDeletesHeldAndFreeObjectsAlike)
{
    const int32_t size[2] = {64, 64};
    krTexture* free = video.AcquireTexBuffer(Desc(8, 8));
    video.ReleaseBuffer(free);
    video.AcquireDSBuffer(size, 12, false, 0, 0);
    video.AcquireRTBuffer(Desc(8, 8), 0, 0);
    // Deletes the free texture along with the depth and render-target buffers still in use, three
    // in all.
    krVideo::ReleasePooledBuffers();
    EXPECT_EQ(video.deleted, 3);
    // Empty: every request makes a new object.
    video.AcquireTexBuffer(Desc(8, 8));
    EXPECT_EQ(video.made, 4);
}

} // namespace
