/*
 * Checks a D3D9Video built by the test rig: the present parameters it picks from the VSync
 * variables at construction, its state before any renderer exists, the gamma ramp built from three
 * factors, and its listener list. Gamma tests use GammaTest, which creates a 640x480 renderer
 * first so that factor changes reach the device, and compare the object's GammaRamp with the
 * device's copy. Listener tests write lost and reset events to one shared log to show the order in
 * which NotifyListeners calls them. The VSync test depends on case order, because a variable set
 * in one case is still set in the next.
 */
#include "engine/core/config/krVariables.h"
#include "engine/video/krVideoListener.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The cases run in order and each keeps what the previous one set: the fourth adds VSyncRate 2 to
// VSync 1, and the fifth turns VSync off while VSyncRate stays 2, which shows the rate counts only
// with VSync on.
TEST(D3D9VideoObject, VSyncChoosesThePresentationIntervalAtConstruction)
{
    struct Case
    {
        const char16_t* vsync;     // null: leave as it is
        const char16_t* vsyncRate; // null: leave as it is
        uint32_t interval;
    };
    // The variables cannot be removed again, so the absent cases come first.
    const Case cases[] = {
        {nullptr, nullptr, 0x80000000u}, {u"0", nullptr, 0x80000000u}, {u"1", nullptr, 1u}, {u"1", u"2", 2u},
        {u"0", u"2", 0x80000000u},
    };
    for (const Case& c : cases)
    {
        if (c.vsync) krVariables.Set(krString(u"VSync"), krString(c.vsync));
        if (c.vsyncRate) krVariables.Set(krString(u"VSyncRate"), krString(c.vsyncRate));
        // A new object for each case, since the interval is chosen only when the object is built.
        std::unique_ptr<D3D9Video> video = MakeTestVideo();
        EXPECT_EQ(video->PresentParameters.presentationInterval, c.interval)
            << (c.vsync ? "VSync set" : "no VSync") << (c.vsyncRate ? ", VSyncRate set" : "");
        // Swap effect and multisampling stay the same whatever the VSync settings are.
        EXPECT_EQ(video->PresentParameters.swapEffect, gfx::SwapEffect::Discard);
        EXPECT_EQ(video->PresentParameters.multiSampleType, gfx::MultisampleType::None);
    }
}

TEST(D3D9VideoObject, BeforeTheRendererTheObjectHoldsItsStartingState)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    EXPECT_EQ(video->GetDevice(), nullptr);
    EXPECT_EQ(video->Width, 0);
    EXPECT_EQ(video->Height, 0);
    // Each target stack starts with exactly one default-constructed entry, not empty.
    EXPECT_EQ(video->RenderTargetStack, std::vector<krTargetEntry>{krTargetEntry{}});
    EXPECT_EQ(video->DepthStencilStack, std::vector<krTargetEntry>{krTargetEntry{}});
    EXPECT_FALSE(video->Wireframe);
    EXPECT_FALSE(video->HardwareVertexShaders);
    // Known already, so that a "desktop" video mode means the desktop.
    EXPECT_EQ(video->DesktopWidth, 1920);
    EXPECT_EQ(video->DesktopHeight, 1080);
    // The unnamed operations.
    EXPECT_EQ(video->Unused19(), nullptr);
    video->Unused26(1);
    video->Unused27(2);
    video->Unused49(3);
    EXPECT_EQ(video->Unused66(4), 0);
}

// Entries i of the three channels, which always agree.
std::vector<uint16_t> Ramp(const D3D9Video& video)
{
    const gfx::GammaRamp& ramp = video.GammaRamp;
    // Checking all 256 entries here lets callers compare only the red channel.
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ(ramp.green[i], ramp.red[i]);
        EXPECT_EQ(ramp.blue[i], ramp.red[i]);
    }
    // A mismatch in green or blue has already failed the test above, so red alone is returned.
    return std::vector<uint16_t>(ramp.red, ramp.red + 256);
}

// The fixture creates a 640x480 renderer before each test, so the uploads made by that creation
// are already recorded when the test body starts.
class GammaTest : public ::testing::Test
{
protected:
    GammaTest() { CreateTestRenderer(*video, window, 640, 480); }

    // Counts the SetGammaRamp calls the device has recorded since creation.
    size_t Uploads() const { return RecordedCalls(*video, {gfx::Call::SetGammaRamp}).size(); }
    gfx::GammaRamp DeviceRamp() const
    {
        gfx::GammaRamp ramp;
        // Reads back the device's ramp to show the object's ramp reached it.
        video->GetDevice()->GetGammaRamp(0, ramp);
        return ramp;
    }

    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
};

TEST_F(GammaTest, TheFirstCreationSetsTheIdentityRamp)
{
    // One upload for each factor reset during creation. The identity ramp maps entry i to i*256,
    // so entry 255 is 65280, not 65535.
    EXPECT_EQ(Uploads(), 2u) << "factors 1 and 2 are set to 0";
    const std::vector<uint16_t> ramp = Ramp(*video);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(ramp[size_t(i)], i * 256) << i;
    EXPECT_EQ(DeviceRamp(), video->GammaRamp);
}

TEST_F(GammaTest, TheBlackLevelRaisesEveryEntryUpToTheTop)
{
    // Factor 1 is the black level: entry i becomes 6553 (0.1*65535 truncated) plus i*256, capped
    // at 65535. Entry 230 gives 6553+58880=65433, and entry 231 would give 65689, so it and every
    // entry above it are capped.
    video->SetRampFactor1(0.1f);
    const std::vector<uint16_t> ramp = Ramp(*video);
    EXPECT_EQ(ramp[0], 6553);
    EXPECT_EQ(ramp[1], 6553 + 256);
    EXPECT_EQ(ramp[230], 65433);
    for (int i = 231; i < 256; ++i)
        EXPECT_EQ(ramp[size_t(i)], 65535) << i;
    EXPECT_EQ(DeviceRamp(), video->GammaRamp);
}

TEST_F(GammaTest, ClippingFlattensBothEnds)
{
    // A clip of 0.25 flattens 64 entries (0.25*256) at each end. The middle 128 stretch over the
    // whole range at twice the step, entry i giving (i-64)*512, so entry 191 gives 65024.
    video->SetRampFactor2(0.25f);
    std::vector<uint16_t> ramp = Ramp(*video);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ramp[size_t(i)], 0) << i;
    for (int i = 64; i < 192; ++i)
        EXPECT_EQ(ramp[size_t(i)], (i - 64) * 512) << i;
    for (int i = 192; i < 256; ++i)
        EXPECT_EQ(ramp[size_t(i)], 65535) << i;

    // From half on no entry rises: the first 256 - clip hold the base.
    video->SetRampFactor1(0.2f);
    // Worked numbers: the base is 0.2*65535 truncated to 13107. Factor 0.78125 clips 200, so
    // entries 0 to 55 hold 13107 and entries 56 to 255 hold 65535. Factor 1 clips all 256 entries
    // and leaves no base entry.
    for (const auto& [factor, clip] : {std::pair{0.5f, 128}, {0.78125f, 200}, {1.0f, 256}})
    {
        video->SetRampFactor2(factor);
        ramp = Ramp(*video);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(ramp[size_t(i)], i < 256 - clip ? 13107 : 65535) << factor << " " << i;
    }
}

TEST_F(GammaTest, FactorsOutsideZeroToOneAreClampedAndTheThirdOnlyUploads)
{
    // A contrast of 30 (factor 6) would have written past the last entry.
    video->SetRampFactor2(6.0f);
    // The getter returns the value as given, but the ramp is built from the clamped factor, so 6
    // acts as 1.
    EXPECT_EQ(video->GetRampFactor2(), 6.0f);
    EXPECT_EQ(Ramp(*video), std::vector<uint16_t>(256, 65535));
    // Negative factors clamp to 0, which brings back the identity ramp.
    video->SetRampFactor2(-1.0f);
    video->SetRampFactor1(-0.5f);
    const std::vector<uint16_t> identity = Ramp(*video);
    EXPECT_EQ(identity[255], 255 * 256);

    const size_t before = Uploads();
    // Factor 3 is stored and causes exactly one more upload, but the ramp itself is unchanged.
    video->SetRampFactor3(2.2f);
    EXPECT_EQ(video->GetRampFactor3(), 2.2f);
    EXPECT_EQ(Uploads(), before + 1);
    EXPECT_EQ(Ramp(*video), identity);
}

TEST(D3D9VideoGamma, FactorsSetBeforeTheDeviceAreOnlyKept)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    video->SetRampFactor1(0.3f);
    video->SetRampFactor3(1.5f);
    EXPECT_EQ(video->GetRampFactor1(), 0.3f);
    // Without a device the setter still builds the ramp: entry 0 gets the black level, 0.3*65535
    // truncated.
    EXPECT_EQ(video->GammaRamp.red[0], uint16_t(0.3f * 65535.0f));
    TestVideoWindow window;
    CreateTestRenderer(*video, window, 640, 480);
    // The first creation starts from a black level and clip of 0.
    EXPECT_EQ(video->GetRampFactor1(), 0.0f);
    EXPECT_EQ(video->GetRampFactor3(), 1.5f);
    EXPECT_EQ(video->GammaRamp.red[0], 0);
}

// Writes "<name>.lost" and "<name>.reset WxH" to a shared log, so the order of calls across
// listeners can be compared. The size is read from the video when the reset call arrives.
class LoggingListener : public krVideoListener
{
public:
    LoggingListener(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
    void OnDeviceLost(krVideo*) override { log_.push_back(name_ + ".lost"); }
    void OnDeviceReset(krVideo* video) override
    {
        log_.push_back(name_ + ".reset " + std::to_string(video->Width) + "x" +
                       std::to_string(video->Height));
    }

private:
    // A reference, so the log must outlive every listener that writes to it.
    std::vector<std::string>& log_;
    std::string name_;
};

using Log = std::vector<std::string>;

TEST(D3D9VideoListeners, ListenersHearASizeChangeInOrderAndCanBeListedTwice)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    Log log;
    LoggingListener a(log, "a"), b(log, "b");
    video->AddListener(&a);
    video->AddListener(&b);
    // Adding a listener that is already in the list adds a second entry.
    video->AddListener(&a);
    // AddListener also stores the video in the listener's Device field.
    EXPECT_EQ(a.Device, video.get());

    const int32_t size[2] = {320, 200};
    // Every entry hears lost before any entry hears reset, each in list order, and by the reset
    // Width and Height already hold the new size.
    video->NotifyListeners(size);
    EXPECT_EQ(log,
              (Log{"a.lost", "b.lost", "a.lost", "a.reset 320x200", "b.reset 320x200", "a.reset 320x200"}));

    // One removal takes one entry and clears the field, though a second stays.
    video->RemoveListener(&a);
    EXPECT_EQ(a.Device, nullptr);
    // The first entry for a is removed, which leaves b followed by the later a.
    EXPECT_EQ(video->Listeners, (std::vector<krVideoListener*>{&b, &a}));
    video->RemoveListener(&a);
    EXPECT_EQ(video->Listeners, std::vector<krVideoListener*>{&b});
}

TEST(D3D9VideoListeners, ADeletedListenerLeavesAndADeletedDeviceLetsGoOfItsListeners)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    Log log;
    auto gone = std::make_unique<LoggingListener>(log, "gone");
    LoggingListener kept(log, "kept");
    video->AddListener(gone.get());
    video->AddListener(&kept);
    // Destroying a listener takes it out of the video's list.
    gone.reset();
    EXPECT_EQ(video->Listeners, std::vector<krVideoListener*>{&kept});

    // Destroying the video clears Device in each listener that is still registered.
    video.reset();
    // kept outlives the device and must not reach it again.
    EXPECT_EQ(kept.Device, nullptr);
}

} // namespace
