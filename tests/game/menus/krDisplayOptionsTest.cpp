// The display and quality options on a video device: the gamma ramp that the
// brightness and contrast variables make, the entries each capability profile
// allows, the mode texts a menu or a config file may hold, and the window and
// device re-creation that must not feed each other.
#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoListener.h"
#include "game/menus/krOptionFunctions.h"
#include "game/menus/krVideoOptions.h"
#include "game/menus/krWindowSizeListener.h"
#include "platform/window/WindowConstants.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krTestEngineWindow.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The brightness, contrast and gamma listeners attached, on a device of its
// own. The variables are not copied for the test: a copy taken before the
// listeners are attached would keep them after they are gone.
struct RampRig
{
    RampRig()
    {
        krVariables.AddListener(krString(u"Brightness"), &brightness, krString());
        krVariables.AddListener(krString(u"Contrast"), &contrast, krString());
        krVariables.AddListener(krString(u"Gamma"), &gamma, krString());
    }
    // The listeners are detached before the texts are emptied, so the emptying reaches none of
    // them. Emptying the three variables keeps this rig's values out of later tests.
    ~RampRig()
    {
        krVariables.RemoveListenerFromAll(&brightness);
        krVariables.RemoveListenerFromAll(&contrast);
        krVariables.RemoveListenerFromAll(&gamma);
        for (const char16_t* name : {u"Brightness", u"Contrast", u"Gamma"})
            Set(name, u"");
    }
    const gfx::GammaRamp& Ramp() const
    {
        // The static cast takes the engine's video to be a D3D9Video; the ramp is read from its
        // field as the listeners left it, not worked out again.
        return static_cast<D3D9Video&>(*krEngine::Global().GetVideo()).GammaRamp;
    }
    void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }

    // Declared before the listeners, so the device exists when they are built and is destroyed
    // only after they are gone.
    MenuTestVideo video;
    krBrightness brightness;
    krContrast contrast;
    krGamma gamma;
};

TEST(krBrightness, TheVariablesMakeTheRampEntryForEntry)
{
    struct Probe
    {
        size_t index;
        uint16_t value;
    };
    struct Case
    {
        const char16_t* brightness;
        const char16_t* contrast;
        std::vector<Probe> probes;
    };
    // Worked values: with both at 0 entry i is i*256, so 128 gives 32768 and 255 gives 65280. The
    // brightness probes fit an offset of b/5 of 65535 added to every entry: 2.5 adds 32767, so
    // entry 1 is 33023 and from 128 on it is held at 65535; 0.5 adds 6553, so 230 gives
    // 58880+6553=65433 and 231 passes the top. Contrast steepens the ramp about entry 128, which
    // stays at 32768: at 1, entries up to 51 hold at 0 and entries from 205 on hold at 65535; at
    // 2.5 the ramp is a single step between 127 and 128.
    const Case cases[] = {
        {u"0", u"0", {{0, 0}, {1, 256}, {128, 32768}, {255, 65280}}},
        {u"2.5", u"0", {{0, 32767}, {1, 33023}, {127, 65279}, {128, 65535}, {255, 65535}}},
        {u"0",
         u"1",
         {{0, 0}, {50, 0}, {51, 0}, {52, 425}, {127, 32342}, {128, 32768}, {204, 65110}, {205, 65535}}},
        {u"0", u"2.5", {{0, 0}, {127, 0}, {128, 65535}, {255, 65535}}},
        {u"0.5", u"0", {{0, 6553}, {230, 65433}, {231, 65535}}},
    };
    // One rig serves every case: each case sets both variables, so no value carries over from the
    // case before.
    RampRig rig;
    for (const Case& c : cases)
    {
        rig.Set(u"Brightness", c.brightness);
        rig.Set(u"Contrast", c.contrast);
        const gfx::GammaRamp& ramp = rig.Ramp();
        for (const Probe& probe : c.probes)
        {
            // Red, green and blue are expected to hold the same curve; only red's failure message
            // names the case and the entry.
            EXPECT_EQ(ramp.red[probe.index], probe.value)
                << krString(c.brightness).ToUtf8() << " " << krString(c.contrast).ToUtf8() << " @"
                << probe.index;
            EXPECT_EQ(ramp.green[probe.index], probe.value);
            EXPECT_EQ(ramp.blue[probe.index], probe.value);
        }
    }
    // Copied rather than referenced, since Ramp returns the device's live ramp, which the Gamma
    // change could rewrite.
    const gfx::GammaRamp before = rig.Ramp();
    rig.Set(u"Gamma", u"2.2");
    // Gamma goes to the device's ramp factor instead; the comparison is exact because the parsed
    // text is expected to equal the literal 2.2f.
    EXPECT_EQ(krEngine::Global().GetVideo()->GetRampFactor3(), 2.2f);
    EXPECT_EQ(rig.Ramp(), before) << "gamma is kept, the ramp stays";
}

// Whatever the texts, the ramp stays a rising curve inside its range.
TEST(krBrightness, HostileValuesGiveARisingRamp)
{
    struct Case
    {
        const char16_t* brightness;
        const char16_t* contrast;
        uint16_t first;
        uint16_t last;
    };
    // A negative brightness or contrast, nan, or text that is no number all give the plain i*256
    // ramp, 0 to 65280. Brightness 6, 1e40 or inf, and contrast 5.1, push every entry to 65535.
    const Case cases[] = {
        {u"-1", u"0", 0, 65280},  {u"6", u"0", 65535, 65535}, {u"1e40", u"0", 65535, 65535},
        {u"nan", u"0", 0, 65280}, {u"0", u"2.5", 0, 65535},   {u"0", u"5.1", 65535, 65535},
        {u"0", u"-3", 0, 65280},  {u"abc", u"nan", 0, 65280}, {u"inf", u"inf", 65535, 65535},
    };
    RampRig rig;
    for (const Case& c : cases)
    {
        rig.Set(u"Brightness", c.brightness);
        rig.Set(u"Contrast", c.contrast);
        const gfx::GammaRamp& ramp = rig.Ramp();
        const auto which = krString(c.brightness).ToUtf8() + " " + krString(c.contrast).ToUtf8();
        EXPECT_EQ(ramp.red[0], c.first) << which;
        EXPECT_EQ(ramp.red[255], c.last) << which;
        // Checked as non-decreasing, not strictly rising, because clamped stretches repeat 0 or
        // 65535. ASSERT ends the test at the first falling entry instead of reporting every entry
        // after it.
        for (size_t i = 1; i < 256; ++i)
            ASSERT_LE(ramp.red[i - 1], ramp.red[i]) << which << " @" << i;
    }
}

TEST(krQualityOptions, EachCapabilityProfileAllowsItsEntries)
{
    struct Profile
    {
        int32_t shaderModel;
        int32_t maxTexture;
        bool float16;
    };
    struct Case
    {
        const char* option;
        const char16_t* entry;
        const char16_t* lighting;
        bool onOld; // shader model 1.0, 2048 wide, no float16 targets
        bool onNew; // shader model 1.4, 4096 wide, float16 targets
        bool withoutDevice;
    };
    // One receiver of each quality option, looked up below by the short name that each Case
    // carries.
    krShadowQuality shadow;
    krReflectionQuality reflection;
    krMotionBlur blur;
    krLightingQuality lighting;
    krCarLighting carLighting;
    krPostFX post;
    krFSAA fsaa;
    krSpecialFX special;
    krCarDecals decals;
    const std::vector<std::pair<const char*, krMessageReceiver*>> functions = {
        {"shadow", &shadow},     {"reflection", &reflection},   {"blur", &blur},
        {"lighting", &lighting}, {"carLighting", &carLighting}, {"post", &post},
        {"fsaa", &fsaa},         {"special", &special},         {"decals", &decals}};
    // Each row gives an entry text, the LightingQuality set before asking, and whether the entry
    // is enabled on the old profile, on the new profile and with no device. Shadow 1 needs
    // lighting; shadow 2 also needs the new profile. Texts that match no level exactly, such as
    // "01" or "1 ", are enabled in every round. With no device, each row answers as it does on the
    // old profile.
    const Case cases[] = {
        {"shadow", u"0", u"1", true, true, true},       {"shadow", u"1", u"1", true, true, true},
        {"shadow", u"1", u"0", false, false, false},    {"shadow", u"2", u"1", false, true, false},
        {"shadow", u"2", u"0", false, false, false},    {"reflection", u"0", u"1", true, true, true},
        {"reflection", u"1", u"1", false, true, false}, {"reflection", u"3", u"1", false, true, false},
        {"blur", u"0", u"1", true, true, true},         {"blur", u"1", u"1", false, true, false},
        {"lighting", u"0", u"1", true, true, true},     {"lighting", u"1", u"1", false, true, false},
        {"carLighting", u"0", u"0", true, true, true},  {"carLighting", u"1", u"0", false, false, false},
        {"carLighting", u"2", u"1", true, true, true},  {"post", u"0", u"1", false, true, false},
        {"post", u"1", u"1", false, true, false},       {"fsaa", u"4", u"1", true, true, true},
        {"special", u"1", u"1", true, true, true},      {"decals", u"1", u"1", true, true, true},
        {"shadow", u"01", u"0", true, true, true},      {"reflection", u"1 ", u"1", true, true, true},
    };
    const Profile oldProfile{10, 2048, false}, newProfile{14, 4096, true};
    SavedVariables saved;
    // Round 0 installs the old profile and round 1 the new one. Round 2 leaves the video empty, so
    // the options are asked with no device at all.
    for (int round = 0; round < 3; ++round)
    {
        // The unique_ptr ties the device to one round: it is destroyed when the round ends, before
        // the next round makes its own.
        std::unique_ptr<MenuTestVideo> video;
        if (round < 2)
        {
            video = std::make_unique<MenuTestVideo>();
            const Profile& profile = round == 0 ? oldProfile : newProfile;
            krVideo& device = *krEngine::Global().GetVideo();
            device.PixelShaderModel = profile.shaderModel;
            device.MaxTextureSize = profile.maxTexture;
            device.FloatRenderTargets = profile.float16;
        }
        for (const Case& c : cases)
        {
            // Set on a device that takes any lighting, so that a lighting
            // listener attached elsewhere keeps the value.
            krVideo* device = krEngine::Global().GetVideo();
            if (device != nullptr) device->FloatRenderTargets = true;
            krVariables.Set(krString(u"LightingQuality"), krString(c.lighting));
            // Puts back the float16 flag of the round's profile, true only for the new one, before
            // the entry is asked.
            if (device != nullptr) device->FloatRenderTargets = round == 1;
            krMessageReceiver* function = nullptr;
            for (const auto& [name, candidate] : functions)
                if (std::string(name) == c.option) function = candidate;
            ASSERT_NE(function, nullptr) << c.option;
            const bool expected = round == 0 ? c.onOld : round == 1 ? c.onNew : c.withoutDevice;
            EXPECT_EQ(EntryEnabled(*function, c.entry), expected)
                << c.option << " " << krString(c.entry).ToUtf8() << " profile " << round;
        }
    }
}

TEST(krVideoMode, HostileModeTextsStayWithinWhatTheDeviceCanMake)
{
    SavedVariables saved;
    MenuTestVideo video;
    krEngine::Global().SetWindow(std::make_unique<TestEngineWindow>());
    krVideo& device = *krEngine::Global().GetVideo();
    // The texts are empty, malformed, negative, huge, non-numeric or words instead of a size.
    // Whatever ApplyVideoModeText makes of each, the device's size must stay within 16..16384.
    for (const char16_t* mode :
         {u"", u"x", u"99999999x99999999", u"-5x-5", u"nan", u"1e40x1e40", u"640x-1", u"window", u"DESKTOP"})
    {
        ApplyVideoModeText(krString(mode));
        EXPECT_GE(device.Width, 16) << krString(mode).ToUtf8();
        EXPECT_GE(device.Height, 16) << krString(mode).ToUtf8();
        EXPECT_LE(device.Width, 16384) << krString(mode).ToUtf8();
        EXPECT_LE(device.Height, 16384) << krString(mode).ToUtf8();
    }
}

// Re-creating the device resizes the window, whose size message arrives while
// the device is still being made: it must neither store that size nor make
// the device again from inside.
class ResizeDuringReset final : public krVideoListener
{
public:
    void OnDeviceLost(krVideo*) override {}
    // Runs inside the re-creation: it sends a 640x480 restore size message and asks for another
    // mode, and the test expects both to be ignored.
    void OnDeviceReset(krVideo*) override
    {
        ++resets;
        sizeMessage.OnWindowMessage(nullptr, os::kMsgSize, os::kSizeRestored, os::PackPoint(640, 480));
        ApplyVideoModeText(krString(u"320x240"));
    }
    krWindowSizeListener sizeMessage;
    int32_t resets = 0;
};

TEST(krWindowSizeListener, SizeMessagesWhileTheDeviceIsMadeChangeNothing)
{
    SavedVariables saved;
    MenuTestVideo video;
    krEngine::Global().SetWindow(std::make_unique<TestEngineWindow>());
    krVideo& device = *krEngine::Global().GetVideo();
    // Starting at 800x600 makes the 1024x768 below a real change, so the device is made again and
    // the listener runs.
    ApplyVideoModeText(krString(u"800x600"));
    // The stored mode already reads 1024x768, so the check below shows that the 640x480 message
    // did not overwrite it.
    krVariables.Set(krString(u"VideoMode"), krString(u"1024x768"));
    ResizeDuringReset listener;
    device.AddListener(&listener);
    ApplyVideoModeText(krString(u"1024x768"));
    device.RemoveListener(&listener);
    EXPECT_GE(listener.resets, 1) << "the device was made again";
    EXPECT_EQ(device.Width, 1024);
    EXPECT_EQ(device.Height, 768);
    EXPECT_EQ(krVariables.Get(u"VideoMode").GetValue().View(), u"1024x768");
    // The re-creation flag is cleared once ApplyVideoModeText returns, which lets the next size
    // message count.
    EXPECT_FALSE(IsRecreatingRenderer());

    // Afterwards a size message counts again.
    ResizeDuringReset after;
    after.sizeMessage.OnWindowMessage(nullptr, os::kMsgSize, os::kSizeRestored, os::PackPoint(640, 480));
    // Outside a re-creation, the size message stores its size with a bit depth of 32 appended.
    EXPECT_EQ(krVariables.Get(u"VideoMode").GetValue().View(), u"640x480@32");
}

// Counts the device's re-creations.
class ResetCounter final : public krVideoListener
{
public:
    void OnDeviceLost(krVideo*) override {}
    void OnDeviceReset(krVideo*) override { ++resets; }
    int32_t resets = 0;
};

// An apply click makes the pending mode, and the variable's listener makes it
// again when the stored mode changes: twice for a new mode, once for the same.
TEST(krVideoMode, AnApplyClickMakesANewModeTwiceAndTheSameOnce)
{
    SavedVariables saved;
    MenuTestVideo video;
    krEngine::Global().SetWindow(std::make_unique<TestEngineWindow>());
    krVideo& device = *krEngine::Global().GetVideo();
    // Stored and applied mode agree at 800x600 before the listener is attached, so the first click
    // below is a real change.
    krVariables.Set(krString(u"VideoMode"), krString(u"800x600"));
    ApplyVideoModeText(krString(u"800x600"));
    krVideoMode mode;
    krVariables.AddListener(krString(u"VideoMode"), &mode, krString());
    ResetCounter counter;
    device.AddListener(&counter);
    // The same mode is chosen twice: first from 800x600, expecting two re-creations, then when it
    // is already current, expecting one.
    for (const auto& [chosen, resets] : {std::pair{u"1024x768", 2}, std::pair{u"1024x768", 1}})
    {
        counter.resets = 0;
        // The selection message names the list and the chosen entry by their int names and only
        // records the pending mode; the click applies it.
        NamedItem list(u"VideoMode"), entry(chosen);
        krMenuItemSelectionChangedData selected;
        selected.item = &list.item;
        selected.entry = &entry.item;
        krSendMessage<krMenuItemSelectionChanged>(mode, selected);
        krMenuClickedData click;
        krSendMessage<krMenuClicked>(mode, click);
        EXPECT_EQ(counter.resets, resets);
        EXPECT_EQ(device.Width, 1024);
    }
    device.RemoveListener(&counter);
    krVariables.RemoveListenerFromAll(&mode);
}

TEST(krVideoMode, ATemplateWithoutATextButtonMakesNoEntries)
{
    MemoryFileSystem files;
    // The template holds panels and a position but no text button, so there is nothing to put a
    // mode's name in.
    files.Put(u"Menu\\Bare.krMenu", "<krPanel><Pos x=\"1\" y=\"2\"/><krPanel/></krPanel>");
    SavedVariables saved;
    MenuTestVideo video;
    // Two modes are offered, so the empty list comes from the template and not from a lack of
    // modes.
    krEngine::Global().GetVideo()->DisplayModes = {{640, 480, 32}, {800, 600, 32}};
    krVideoMode mode;
    krGameMenuItem list;
    krMenuItemUpdateItemsData record;
    record.properties.Set(krString(u"Template"), krString(u"Bare.krMenu"));
    record.item = &list;
    ConsoleCapture console;
    krSendMessage<krMenuItemUpdateItems>(mode, record);
    EXPECT_TRUE(list.children.empty());
    // Exactly one console line for the template, not one for each of the two modes.
    EXPECT_EQ(console.Count(u"^1Option entry Bare.krMenu has no text button to show its name"), 1);
}

} // namespace
