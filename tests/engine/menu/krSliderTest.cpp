/*
 * Tests krSlider: its track rectangle, the hit areas and drags of each style, the limits and
 * snapping of its fraction, and how it trades values with a named menu function. The fixture puts
 * three generated images in a memory file system, starts a test video device and renderer, and
 * registers a SliderValue under krTestSliderValue. Make builds a slider at (100, 50) with those
 * images and, unless told otherwise, a Ref to that function, then reads the extra elements and
 * calls InitFunctions. The slider tells new values through krMenuItemValueChanged, and on an
 * update it takes its fraction from the function's krMenuValue answer.
 */
#include "engine/menu/krSlider.h"

#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace slidertest
{

// The first mouse button pressed or let go in this frame.
class SliderButtons : public HeldKeysInput
{
public:
    bool WasPressed(int32_t code) override { return code == kMenuClickKey && pressed; }
    bool WasReleased(int32_t code) override { return code == kMenuClickKey && released; }
    bool pressed = false;
    bool released = false;
};

// Holds the value the slider shows: answers it and keeps what it is told
// (unless stubborn), noting every value told.
class SliderValue : public krMessageReceiver
{
    KR_CLASS(SliderValue, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<SliderValue>& messages)
    {
        messages.Handle<krMenuValue, &SliderValue::OnValue>();
        messages.Handle<krMenuItemValueChanged, &SliderValue::OnChanged>();
        messages.Handle<krMenuEnabled, &SliderValue::OnEnabled>();
    }
    void OnEnabled(krMenuEnabledData& record) { record.enabled = enabled; }
    void OnValue(krMenuValueData& record) { record.value = value; }
    // Every value is recorded before the stubborn check, so a stubborn function still shows what
    // the slider sent.
    void OnChanged(const krMenuItemValueChangedData& record)
    {
        told.push_back(record.value);
        if (!stubborn) value = record.value;
    }

    float value = 0.0f;
    bool stubborn = false;
    bool enabled = true;
    std::vector<float> told;
};

// Builds a one-frame KRT image of the given size and returns its bytes as a string for the file
// system.
std::string SliderImage(int32_t width, int32_t height)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(width, height, 4, 0xFFFFFFFFu, 0xFF000000u), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// A 200 x 20 track and a 20 x 20 bar; the slider's value lives in "krTestSliderValue".
class SliderTest : public ::testing::Test
{
protected:
    SliderTest()
    {
        files.Put(u"Track.KRT", SliderImage(200, 20));
        files.Put(u"Bar.KRT", SliderImage(20, 20));
        files.Put(u"Wide.KRT", SliderImage(200, 20));
        RegisterTextureLoaders();
        // The devices come before the renderer and the registration; the destructor removes the
        // registration before releasing the devices.
        krEngine::Global().Init(MakeTestVideo(), nullptr, &buttons);
        CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
        RegisterMenuFuncAs(&function, krString(u"krTestSliderValue"));
    }
    ~SliderTest() override
    {
        UnregisterMenuFuncByName(krString(u"krTestSliderValue"));
        krEngine::Global().ReleaseDevices();
    }

    // A slider at (100, 50) with the given elements read after the defaults.
    std::unique_ptr<krSlider> Make(std::vector<std::pair<const char*, MenuAttributes>> elements = {},
                                   bool withFunction = true)
    {
        auto slider = std::make_unique<krSlider>();
        Read(*slider, "Image", {"Background", "Track.KRT", "Slider", "Bar.KRT"});
        Read(*slider, "Pos", {"x", "100", "y", "50"});
        if (withFunction) Read(*slider, "Ref", {"IntName", "Slider", "Func", "krTestSliderValue"});
        for (auto& [name, attributes] : elements)
            Read(*slider, name, attributes);
        slider->InitFunctions();
        return slider;
    }
    static void Read(krSlider& slider, const char* name, MenuAttributes attributes)
    {
        EXPECT_TRUE(slider.ReadProperty(nullptr, name, attributes.Get())) << name;
    }
    // One input frame with the pointer at (x, y).
    void Input(krSlider& slider, float x, float y = 60.0f, bool press = false, bool release = false,
               int32_t depth = 1)
    {
        buttons.pressed = press;
        buttons.released = release;
        krGameMenuInputData record;
        record.stack = &stack;
        record.cursorX = x;
        record.cursorY = y;
        record.depth = depth;
        krSendMessage<krGameMenuInput>(slider, record);
        // The flags are cleared so a press or release counts for this frame only.
        buttons.pressed = buttons.released = false;
    }
    void Update(krSlider& slider)
    {
        krGameMenuUpdateData record;
        record.stack = &stack;
        krSendMessage<krGameMenuUpdate>(slider, record);
    }
    void Render(krSlider& slider)
    {
        krGameMenuRenderData record;
        record.stack = &stack;
        krSendMessage<krGameMenuRender>(slider, record);
    }

    MemoryFileSystem files;
    // Outlives the devices.
    TestVideoWindow window;
    SliderButtons buttons;
    SliderValue function;
    krMenuElementStack stack;
};

TEST_F(SliderTest, TheTrackRectangleFollowsPositionAndAlignment)
{
    struct Case
    {
        const char* x;
        const char* y;
        krMenuRect rect;
    };
    // For the 200 by 20 track at (100, 50), Center takes half the size (100 − 100 = 0, 50 − 10 =
    // 40) and Max takes all of it. The unknown word Centre leaves x at Min.
    for (const Case& c : {Case{"Min", "Min", {100, 50, 300, 70}}, Case{"Center", "Center", {0, 40, 200, 60}},
                          Case{"Max", "Max", {-100, 30, 100, 50}}, Case{"Centre", "Max", {100, 30, 300, 50}}})
    {
        auto slider = Make({{"Align", {"x", c.x, "y", c.y}}});
        const krMenuRect r = slider->GetRect(0);
        EXPECT_EQ(r.left, c.rect.left) << c.x;
        EXPECT_EQ(r.top, c.rect.top) << c.y;
        EXPECT_EQ(r.right, c.rect.right) << c.x;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.y;
    }
    auto slider = Make();
    // A slider keeps its drag when its parent is deactivated, which the panel test relies on.
    EXPECT_FALSE(slider->deactivateWithParent);
    EXPECT_TRUE(slider->IsKindOf(krGameMenuItem::ClassId));
}

// A press in the hit area starts a drag; the pointer then sets the fraction
// and the value is told every frame until the button is let go.
TEST_F(SliderTest, DraggingReportsTheValueOfEachStyle)
{
    struct Case
    {
        const char* style;
        float pointerX;
        float fraction;
    };
    // Style 0 maps the pointer across the whole track: (150 − 100) / 200 = 0.25. Style 2 leaves
    // half the 20-pixel bar at each end: (150 − 110) / 180. Pointers past the ends clamp to 0 and
    // 1, and a y of 500 does not end the drag.
    for (const Case& c : {Case{"0", 150.0f, 0.25f}, Case{"2", 150.0f, 40.0f / 180.0f}, Case{"0", 20.0f, 0.0f},
                          Case{"2", 1000.0f, 1.0f}})
    {
        function = {};
        auto slider = Make({{"Image", {"Style", c.style}}, {"Range", {"Min", "0", "Max", "10"}}});
        EXPECT_EQ(function.told, std::vector<float>{0.0f}) << "the value read is told back on loading";
        Input(*slider, 150.0f, 60.0f, true);
        ASSERT_TRUE(slider->active) << c.style;
        Input(*slider, c.pointerX, 500.0f);
        EXPECT_NEAR(slider->fraction, c.fraction, 1e-6f) << c.style << " " << c.pointerX;
        // With Range 0 to 10, the value told is ten times the fraction.
        EXPECT_NEAR(function.told.back(), 10.0f * c.fraction, 1e-5f);
        Update(*slider);
        EXPECT_NEAR(slider->fraction, c.fraction, 1e-6f) << "the function kept the value";
        Input(*slider, c.pointerX, 60.0f, false, true);
        EXPECT_FALSE(slider->active) << "let go";
        EXPECT_EQ(function.told.size(), 3u);
    }
}

TEST_F(SliderTest, HitAreasOfTheStyles)
{
    struct Case
    {
        const char* style;
        float x;
        float y;
        bool starts;
    };
    // Style 0 takes presses on the track only. Style 1 also takes some just above and below it,
    // but not at x 285. Style 2 stops at x 280, 20 pixels before the right end.
    for (const Case& c :
         {Case{"0", 299.0f, 60.0f, true}, Case{"0", 150.0f, 45.0f, false}, Case{"1", 150.0f, 41.0f, true},
          Case{"1", 150.0f, 79.0f, true}, Case{"1", 285.0f, 60.0f, false}, Case{"2", 279.0f, 60.0f, true},
          Case{"2", 280.0f, 60.0f, false}, Case{"5", 150.0f, 45.0f, false}})
    {
        auto slider = Make({{"Image", {"Style", c.style}}});
        Input(*slider, c.x, c.y, true);
        EXPECT_EQ(slider->active, c.starts) << c.style << " at " << c.x << "," << c.y;
        Input(*slider, 150.0f, 60.0f, false, false, 2);
        EXPECT_FALSE(slider->active) << "the pointer left the panel";
    }
    // A press on a disabled slider does nothing; disabling ends a drag.
    auto slider = Make({{"Enabled", {"Func", "krTestSliderValue"}}});
    function.enabled = false;
    Input(*slider, 150.0f, 60.0f, true);
    EXPECT_FALSE(slider->active);
    function.enabled = true;
    Input(*slider, 150.0f, 60.0f, true);
    EXPECT_TRUE(slider->active);
    // Disabling during a drag ends it on the next input frame, with no release.
    function.enabled = false;
    Input(*slider, 150.0f);
    EXPECT_FALSE(slider->active);
}

TEST_F(SliderTest, LimitsAndSnapping)
{
    struct Case
    {
        std::vector<std::pair<const char*, MenuAttributes>> elements;
        float in;
        float out;
    };
    const std::vector<Case> cases = {
        {{{"Precision", {"Value", "0.25"}}}, 0.3f, 0.25f},
        {{{"Precision", {"Value", "0.25"}}}, 0.38f, 0.5f},
        {{{"Precision", {"Value", "0.25"}}}, 0.125f, 0.25f},
        {{{"Precision", {"Value", "0.25"}}}, 0.124f, 0.0f},
        {{{"PercRange", {"Min", "0.2", "Max", "0.8"}}}, 0.1f, 0.2f},
        {{{"PercRange", {"Min", "0.2", "Max", "0.8"}}}, 0.9f, 0.8f},
        {{{"PercRange", {"Min", "0.8", "Max", "0.2"}}}, 0.5f, 0.8f}, // reversed: the lower limit wins
        {{{"Precision", {"Value", "0"}}}, 0.37f, 0.37f},
        {{{"Precision", {"Value", "-1"}}}, 0.4f, 0.0f},
        {{{"Precision", {"Value", "nan"}}}, 0.37f, 0.37f},
        {{}, std::nanf(""), 0.0f},
    };
    // Precision 0.25 rounds to the nearest step, halves up: 0.3 gives 0.25, 0.38 gives 0.5, 0.125
    // gives 0.25 and 0.124 gives 0. A precision of 0 or NaN snaps nothing, and a NaN fraction
    // becomes 0.
    for (const Case& c : cases)
    {
        auto slider = Make(c.elements);
        EXPECT_NEAR(slider->LimitAndSnap(c.in), c.out, 1e-6f) << c.in;
    }
    // A range of 0..100 limited to 0.2..0.8 reports values within 20..80.
    function = {};
    auto slider = Make({{"PercRange", {"Min", "0.2", "Max", "0.8"}}, {"Range", {"Min", "0", "Max", "100"}}});
    Input(*slider, 150.0f, 60.0f, true);
    for (float x : {0.0f, 150.0f, 400.0f})
        Input(*slider, x);
    // After the 0 from loading, the press frame tells nothing, and each move is clamped to 0.2 to
    // 0.8 of 100: x 0 gives 20, x 150 gives 25 and x 400 gives 80.
    EXPECT_EQ(function.told, (std::vector<float>{0.0f, 20.0f, 25.0f, 80.0f}));
}

// Zero spans and NaN never reach the function.
TEST_F(SliderTest, ZeroSpansAndNanGiveFractionZeroAndTheMinimum)
{
    // slider_range_min_eq_max
    function.value = 5.0f;
    // A range of 5 to 5 has no span, so the fraction is 0 and a drag tells the minimum, 5.
    auto same = Make({{"Range", {"Min", "5", "Max", "5"}}});
    EXPECT_EQ(same->fraction, 0.0f);
    Input(*same, 150.0f, 60.0f, true);
    Input(*same, 250.0f);
    EXPECT_EQ(function.told.back(), 5.0f);

    // slider_bar_as_wide_as_track
    function = {};
    // A bar as wide as the track leaves style 2 no room, so the fraction stays 0 and the minimum,
    // 1, is told.
    auto wide = Make({{"Image", {"Slider", "Wide.KRT", "Style", "2"}}, {"Range", {"Min", "1", "Max", "3"}}});
    wide->active = true;
    Input(*wide, 250.0f);
    EXPECT_EQ(wide->fraction, 0.0f);
    EXPECT_EQ(function.told.back(), 1.0f);

    function = {};
    // A NaN Min and an infinite Max fall back to 0 and 1.
    auto nan = Make({{"Range", {"Min", "nan", "Max", "inf"}}});
    EXPECT_EQ(nan->rangeMin, 0.0f);
    EXPECT_EQ(nan->rangeMax, 1.0f);
    // A NaN value from the function gives fraction 0, and nothing told is NaN.
    function.value = std::nanf("");
    Update(*nan);
    EXPECT_EQ(nan->fraction, 0.0f);
    for (float told : function.told)
        EXPECT_FALSE(std::isnan(told));
}

TEST_F(SliderTest, WithoutAFunctionTheFractionFollowsZero)
{
    auto slider = Make({{"Range", {"Min", "-1", "Max", "1"}}}, false);
    // With no function the value is taken as 0, which in −1 to 1 is fraction 0.5.
    EXPECT_EQ(slider->fraction, 0.5f);
    slider->active = true;
    Input(*slider, 250.0f);
    // The drag moves the fraction to (250 − 100) / 200 = 0.75, but the update returns it to the
    // value 0.
    EXPECT_EQ(slider->fraction, 0.75f);
    Update(*slider);
    EXPECT_EQ(slider->fraction, 0.5f) << "the drag never shows";

    // A function that keeps its own value pulls the slider back.
    function.value = 0.5f;
    function.stubborn = true;
    auto stubborn = Make({{"Range", {"Min", "0", "Max", "1"}}});
    stubborn->active = true;
    // The drag to 150 tells 0.25, the stubborn function keeps 0.5, and the update pulls the
    // fraction back to it.
    Input(*stubborn, 150.0f);
    Update(*stubborn);
    EXPECT_EQ(stubborn->fraction, 0.5f);

    krMenuCallData clicked;
    krSendMessage<krMenuClicked>(*stubborn, clicked); // accepted, changes nothing
    EXPECT_EQ(stubborn->fraction, 0.5f);
}

// slider_windowless
TEST(SliderWindowless, WithoutAVideoDeviceItHasNoImagesNoExtentAndTakesNoInput)
{
    SliderButtons buttons;
    // Input is given but no video device, so the slider loads no images or shader.
    krEngine::Global().Init(nullptr, nullptr, &buttons);
    {
        // The scope ends the slider before the devices are released.
        krSlider slider;
        MenuAttributes shader{"Name", "Other.KRS"};
        EXPECT_TRUE(slider.ReadProperty(nullptr, "Shader", shader.Get()));
        MenuAttributes pos{"x", "10", "y", "20"};
        slider.ReadProperty(nullptr, "Pos", pos.Get());
        slider.InitFunctions();
        EXPECT_EQ(slider.shader, nullptr);
        const krMenuRect r = slider.GetRect(0);
        // With no images, the rect collapses to the Pos point.
        EXPECT_TRUE(r.left == 10.0f && r.right == 10.0f && r.top == 20.0f && r.bottom == 20.0f);
        buttons.pressed = true;
        krGameMenuInputData input;
        input.cursorX = 10.0f;
        input.cursorY = 20.0f;
        krSendMessage<krGameMenuInput>(slider, input);
        EXPECT_FALSE(slider.active);
        krGameMenuRenderData render;
        // The render message only has to return when there is no device.
        krSendMessage<krGameMenuRender>(slider, render);
    }
    krEngine::Global().ReleaseDevices();
}

} // namespace slidertest
