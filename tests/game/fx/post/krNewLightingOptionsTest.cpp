// The deferred renderer's video options and screenshots: the bottom view
// record as the five variables set it, and the numbered picture files.
#include "engine/core/config/krVariables.h"
#include "game/fx/post/krScreenshotName.h"
#include "tests/game/fx/lighting/krNewLightingRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
constexpr const char16_t* kOptionNames[] = {u"VideoMode", u"PixelScale", u"AlphaScale", u"MotionBlur",
                                            u"PostFX"};

void SetOption(const char16_t* name, const char16_t* value)
{
    krVariables.Set(krString(name), krString(value));
}

// Puts every option back to what a missing variable means.
class OptionsRig : public LightingRig
{
public:
    OptionsRig() { MakeLighting(); }
    ~OptionsRig()
    {
        const char16_t* missing[] = {u"", u"1", u"0.5", u"0", u"0"};
        for (size_t i = 0; i < 5; ++i)
            SetOption(kOptionNames[i], missing[i]);
    }
    const krViewSettings& Bottom() const { return lighting->GetViewSettings(); }
};
} // namespace

TEST(krNewLightingOptions, TheRendererListensToTheFiveOptionsWhileItLives)
{
    std::vector<size_t> before;
    {
        OptionsRig rig;
        for (const char16_t* name : kOptionNames)
            before.push_back(krVariables.Get(name).GetListeners().size());
        for (const size_t count : before)
            EXPECT_GE(count, 1u);
        const krViewSettings& bottom = rig.Bottom();
        EXPECT_TRUE(bottom.deferredLighting);
        EXPECT_EQ(bottom.outputTarget, nullptr);
        EXPECT_FALSE(bottom.postEffects);
    }
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(krVariables.Get(kOptionNames[i]).GetListeners().size(), before[i] - 1);
}

TEST(krNewLightingOptions, SizesFollowTheModeAndTheScales)
{
    OptionsRig rig;
    const struct
    {
        const char16_t *mode, *pixelScale, *alphaScale;
        float width, height, alphaWidth, alphaHeight;
        bool warned;
    } cases[] = {
        {u"1280x720@60", u"0.5", u"0.5", 640, 360, 320, 180, false},
        {u"1280x720@60", u"0", u"0.5", 1280, 720, 640, 360, false},
        {u"1280x720", u"1", u"0", 1280, 720, 1280, 720, false},
        {u"DESKTOP", u"1", u"0.5", 1920, 1080, 960, 540, false},
        {u"1280x720", u"nan", u"0.5", 1280, 720, 640, 360, true},
        {u"1280x720", u"1", u"-2", 1280, 720, 1280, 720, true},
        {u"", u"1", u"0.5", 0, 0, 0, 0, false},
        // Held to what the device makes and holds, as the back buffer is:
        // 4096-texel sides, and a frame's targets in half of its 512 MB.
        {u"100000x100000", u"1", u"0.5", 2048, 2048, 1024, 1024, false},
        {u"1920x1080", u"4", u"0.5", 2048, 2048, 1024, 1024, false},
        {u"100000x100000", u"0.5", u"0.5", 1024, 1024, 512, 512, false},
    };
    for (const auto& c : cases)
    {
        ConsoleCapture console;
        SetOption(u"VideoMode", c.mode);
        SetOption(u"AlphaScale", c.alphaScale);
        // Changing the pixel scale reads the other two again.
        SetOption(u"PixelScale", c.pixelScale);
        const krViewSettings& bottom = rig.Bottom();
        EXPECT_EQ(bottom.renderWidth, c.width) << krString(c.mode).ToUtf8();
        EXPECT_EQ(bottom.renderHeight, c.height) << krString(c.mode).ToUtf8();
        EXPECT_EQ(bottom.alphaWidth, c.alphaWidth) << krString(c.mode).ToUtf8();
        EXPECT_EQ(bottom.alphaHeight, c.alphaHeight) << krString(c.mode).ToUtf8();
        EXPECT_EQ(console.Count(u"no scale") > 0, c.warned) << krString(c.pixelScale).ToUtf8();
        SetOption(u"PixelScale", u"1");
        SetOption(u"AlphaScale", u"0.5");
    }
}

// A refused scale is said once, not once for each option that reads it again
// (attaching reads it for three of them); a new refused text is said again.
TEST(krNewLightingOptions, ARefusedScaleIsSaidOnce)
{
    SetOption(u"PixelScale", u"nan");
    {
        ConsoleCapture console;
        OptionsRig rig;
        EXPECT_EQ(console.Count(u"PixelScale nan is no scale"), 1);
        SetOption(u"VideoMode", u"1280x720");
        SetOption(u"AlphaScale", u"0.25");
        EXPECT_EQ(console.Count(u"no scale"), 1);
        SetOption(u"PixelScale", u"-1");
        SetOption(u"PixelScale", u"-1");
        EXPECT_EQ(console.Count(u"PixelScale -1"), 1);
        EXPECT_EQ(rig.Bottom().renderWidth, 1280.0f);
    }
    SetOption(u"PixelScale", u"1");
}

TEST(krNewLightingOptions, PostEffectsAndMotionBlurAreOnForANumberOtherThanZero)
{
    OptionsRig rig;
    SetOption(u"PostFX", u"2");
    SetOption(u"MotionBlur", u"1");
    EXPECT_TRUE(rig.Bottom().postEffects);
    EXPECT_TRUE(rig.Bottom().motionBlur);
    SetOption(u"PostFX", u"abc");
    EXPECT_FALSE(rig.Bottom().postEffects);
    // A frame drawn with a render size of 0 x 0 takes the back buffer's.
    rig.Frame();
    EXPECT_EQ(rig.Calls({gfx::Call::SetViewport}).front().args[2], 64u);
}

TEST(krScreenshotName, NumbersArePaddedToFourDigitsAndTheFirstFreeOneIsTaken)
{
    const struct
    {
        int32_t number;
        const char* name;
    } names[] = {{1, "Shot0001.png"},   {9, "Shot0009.png"},    {10, "Shot0010.png"},
                 {999, "Shot0999.png"}, {1000, "Shot1000.png"}, {10000, "Shot10000.png"}};
    for (const auto& n : names)
        EXPECT_EQ(ScreenshotName(n.number).ToUtf8(), n.name);
    std::set<std::string> present{"Shot0002.png"};
    const auto exists = [&](const krString& name) { return present.count(name.ToUtf8()) != 0; };
    EXPECT_EQ(FirstFreeScreenshotName(exists).ToUtf8(), "Shot0001.png");
    present.insert("Shot0001.png");
    EXPECT_EQ(FirstFreeScreenshotName(exists).ToUtf8(), "Shot0003.png");
    // A file system that has every name ends the search.
    EXPECT_TRUE(FirstFreeScreenshotName([](const krString&) { return true; }).IsEmpty());
}

TEST(krNewLightingOptions, AScreenshotWaitsForTheMainFrameAndSavesTheFirstFreeNumber)
{
    OptionsRig rig;
    MemoryFileSystem shots;
    shots.Put(u"Shot0001.png", "taken");
    rig.lighting->RequestScreenshot();
    krViewSettings face;
    face.renderWidth = face.renderHeight = 16;
    rig.lighting->PushViewSettings(face);
    rig.Frame();
    EXPECT_TRUE(rig.lighting->IsScreenshotRequested());
    EXPECT_FALSE(shots.Has(u"Shot0002.png"));
    rig.lighting->PopViewSettings();
    rig.Frame();
    EXPECT_FALSE(rig.lighting->IsScreenshotRequested());
    ASSERT_TRUE(shots.Has(u"Shot0002.png"));
    EXPECT_EQ(shots.Get(u"Shot0002.png").substr(1, 3), "PNG");
}
