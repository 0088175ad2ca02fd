/*
 * Drives a krPanel through its property reads and message handlers, and checks what its children
 * receive. The fixture builds one panel from Pos, Size and Offset reads, appends two Probe
 * children and calls InitFunctions. Each test then sends krGameMenuInput records through Input,
 * which first sets the keys that PressInput reports as pressed. Probes note the pointer and depth
 * handed down to them and count their clicks, while CountingPanel counts the panel's own clicks.
 * Mover and KeyControl are registered as named menu functions for the tests that read Func
 * attributes.
 */
#include "engine/menu/krPanel.h"

#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuKeyControl.h"
#include "engine/menu/krSlider.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/support/krHeldKeysInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace paneltest
{

class PressInput : public HeldKeysInput
{
public:
    // Reports a press for any code in pressed, so a test picks a frame's keys by filling the set.
    bool WasPressed(int32_t code) override { return pressed.count(code) != 0; }
    std::set<int32_t> pressed;
};

// A child that notes the pointer it is given and its clicks; it spans rect.
class Probe : public krGameMenuItem
{
    KR_CLASS(Probe, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<Probe>& messages)
    {
        messages.Handle<krGameMenuInput, &Probe::OnInput>();
        messages.Handle<krMenuClicked, &Probe::OnClick>();
    }
    void OnInput(const krGameMenuInputData& record)
    {
        seenX = record.cursorX;
        seenY = record.cursorY;
        seenDepth = record.depth;
    }
    void OnClick(const krMenuCallData&) { ++clicks; }
    // Returns the same rect for every mode, so the AutoSize test can set each child's extent
    // directly.
    krMenuRect GetRect(int32_t) const override { return rect; }

    krMenuRect rect;
    float seenX = 0.0f;
    float seenY = 0.0f;
    int32_t seenDepth = 0;
    int32_t clicks = 0;
};

class CountingPanel : public krPanel
{
public:
    // Counts only the clicks that reach the panel itself, which the shortcut test tells apart from
    // the children's clicks.
    void OnClicked(krMenuCallData&) override { ++clicks; }
    int32_t clicks = 0;
};

class KeyControl : public krMessageReceiver, public krMenuKeyControl
{
    // Its class is named krKeyControl; the shortcut test makes it the key control class, and the
    // Jump shortcut asks it whether it was pressed.
    KR_CLASS_AS(KeyControl, krMessageReceiver, "krKeyControl", u"krKeyControl")
public:
    bool WasPressedThisFrame() const override { return pressed; }
    bool pressed = false;
};

using Attributes = MenuAttributes;

// The panel of the worked example: Pos (100, 50), Size (200, 100), margins 10
// across and 5 down, with two probes.
class PanelTest : public ::testing::Test
{
protected:
    PanelTest()
    {
        krEngine::Global().Init(nullptr, nullptr, &input);
        Read("Pos", {"x", "100", "y", "50"});
        Read("Size", {"x", "200", "y", "100"});
        Read("Offset", {"x", "10", "y", "5"});
        for (int i = 0; i < 2; ++i)
            probes.push_back(
                static_cast<Probe*>(AppendMenuItem(panel.children, &panel, std::make_unique<Probe>())));
        // Runs after the children are appended; tests that read properties later call it again.
        panel.InitFunctions();
    }
    ~PanelTest() override { krEngine::Global().ReleaseDevices(); }

    bool Read(const char* name, Attributes attributes)
    {
        return panel.ReadProperty(nullptr, name, attributes.Get());
    }
    // Returns the record after the panel handled it, so a test can check that the caller's cursor
    // and depth are left unchanged.
    krGameMenuInputData Input(float x, float y, std::set<int32_t> keys = {})
    {
        input.pressed = std::move(keys);
        krGameMenuInputData record;
        record.cursorX = x;
        record.cursorY = y;
        record.depth = 1;
        krSendMessage<krGameMenuInput>(panel, record);
        return record;
    }

    PressInput input;
    CountingPanel panel;
    std::vector<Probe*> probes;
};

TEST_F(PanelTest, ChildrenGetThePointerInContentCoordinatesALevelLowerOffThePanel)
{
    // Children get content coordinates: x 150 − 100 (Pos) − 10 (margin) = 40 and y 80 − 50 − 5 +
    // 30 (scroll) = 55.
    panel.scrollBar.scroll[1] = 30.0f;
    const krGameMenuInputData record = Input(150.0f, 80.0f);
    EXPECT_EQ(probes[1]->seenX, 40.0f);
    EXPECT_EQ(probes[1]->seenY, 55.0f);
    EXPECT_EQ(probes[1]->seenDepth, 1);
    EXPECT_TRUE(panel.active);
    EXPECT_EQ(record.cursorX, 150.0f);
    EXPECT_EQ(record.depth, 1);

    // x 400 is right of the panel, which spans 100 to 300. The children still hear this input,
    // with x 290 and depth 0, and the panel turns inactive.
    Input(400.0f, 80.0f);
    EXPECT_EQ(probes[0]->seenDepth, 0);
    EXPECT_FALSE(panel.active);

    // With input off, probe 0 keeps the 290 it saw at x 400.
    panel.inputEnabled = false;
    Input(150.0f, 80.0f);
    EXPECT_EQ(probes[0]->seenX, 290.0f) << "NoInput: the children hear nothing";
    EXPECT_FALSE(panel.active);
}

// A slider being dragged keeps its drag when its panel is deactivated; the
// other children follow the panel.
TEST_F(PanelTest, DeactivationPassesOnlyToChildrenThatFollowTheirParent)
{
    // The slider is appended after the two probes; a krSlider does not follow its parent's
    // deactivation, as the slider tests check.
    auto* slider =
        static_cast<krSlider*>(AppendMenuItem(panel.children, &panel, std::make_unique<krSlider>()));
    panel.active = slider->active = probes[0]->active = true;
    krMenuCallData record;
    krSendMessage<krMenuDeactivate>(panel, record);
    EXPECT_FALSE(panel.active);
    EXPECT_FALSE(probes[0]->active);
    EXPECT_TRUE(slider->active) << "still dragging";
}

TEST_F(PanelTest, TheWheelPagesWithinTheScrollBarsRange)
{
    // The read reports false yet turns the bar on with a page step of 10, so InitFunctions runs
    // again.
    EXPECT_FALSE(Read("ScrollBar_Scroll", {"Amount", "10"}));
    EXPECT_TRUE(panel.hasScrollBar);
    panel.InitFunctions();
    input.mouse.z = 1.0f;
    Input(150.0f, 80.0f);
    EXPECT_EQ(panel.scrollBar.scroll[1], 0.0f) << "both heights are the panel's";
    // With a content height of 250, each wheel frame at z 1 adds one page of 10.
    panel.scrollBar.contentSize[1] = 250.0f;
    for (float expected : {10.0f, 20.0f})
    {
        Input(150.0f, 80.0f);
        EXPECT_EQ(panel.scrollBar.scroll[1], expected);
    }
    // Four frames at z −3 bring the scroll from 20 to 0 and no lower.
    input.mouse.z = -3.0f;
    for (int i = 0; i < 4; ++i)
        Input(150.0f, 80.0f);
    EXPECT_EQ(panel.scrollBar.scroll[1], 0.0f);
    input.mouse.z = 1.0f;
    Input(50.0f, 80.0f);
    EXPECT_EQ(panel.scrollBar.scroll[1], 0.0f) << "off the panel";
    panel.mouseScrolling = false;
    Input(150.0f, 80.0f);
    EXPECT_EQ(panel.scrollBar.scroll[1], 0.0f);
}

TEST_F(PanelTest, ShortcutsClickTheFirstEnabledChildOrThePanelAndGoOn)
{
    KeyControl key;
    SetMenuKeyControlClass(KeyControl::ClassId);
    // The key control object is registered as the function Jump, so the first shortcut clicks the
    // panel only while its pressed flag is set.
    RegisterMenuFuncAs(&key, krString(u"Jump"));
    Read("Shortcut", {"Func", "Jump"});                 // the panel, by the key control
    Read("Shortcut", {"Item", "1000000"});              // any key, no such child
    Read("Shortcut", {"Index", "-5"});                  // any key, no such child
    Read("Shortcut", {"Item", "1"});                    // any key
    Read("Shortcut", {"Func", "Missing", "Item", "0"}); // never
    Read("Shortcut", {"Item", "0"});                    // after a child's click: never reached
    // Key 65 lies in 0 to 255. Jump is not pressed and the any-key shortcuts naming missing
    // children click nothing, so Item 1 acts first and the later Item 0 is never reached.
    Input(0.0f, 0.0f, {65});
    EXPECT_EQ(panel.clicks, 0);
    EXPECT_EQ(probes[1]->clicks, 1);
    EXPECT_EQ(probes[0]->clicks, 0);
    // pressed stays true for both later frames, so each of them clicks the panel once.
    key.pressed = true;
    Input(0.0f, 0.0f, {});
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(probes[1]->clicks, 1) << "no key pressed";
    Input(0.0f, 0.0f, {300});
    EXPECT_EQ(panel.clicks, 2);
    EXPECT_EQ(probes[1]->clicks, 1) << "only 0 to 255 count as any key";
    UnregisterMenuFuncByName(krString(u"Jump"));
}

TEST_F(PanelTest, ElementsAreReadInTheirOrder)
{
    // Margins are stored left, top, right, bottom. x sets left and right to 3, x1 then sets right
    // to 7, y0 sets top to 2, and the bottom keeps the fixture's 5.
    Read("Offset", {"x", "3", "x1", "7", "y0", "2"});
    EXPECT_EQ(panel.margins[0], 3.0f);
    EXPECT_EQ(panel.margins[1], 2.0f);
    EXPECT_EQ(panel.margins[2], 7.0f);
    EXPECT_EQ(panel.margins[3], 5.0f);
    EXPECT_FALSE(Read("Unknown", {}));
    EXPECT_TRUE(Read("Element", {"CoordX1", "4"}));
    EXPECT_EQ(panel.border.elements.size(), 1u);
    for (const char* flag :
         {"NoInput", "NoClipping", "DisableMouseScrolling", "ColorChildren", "AutoActivateChildren"})
        Read(flag, {});
    EXPECT_FALSE(panel.inputEnabled || panel.clipping || panel.mouseScrolling);
    EXPECT_TRUE(panel.colorChildren && panel.autoActivateChildren);
    // The read succeeds and appends a shortcut; only its key code is left at kNoKey.
    EXPECT_TRUE(Read("Shortcut", {"Key", "KRK_NOSUCHKEY"}));
    EXPECT_EQ(panel.shortcuts.back().keyCode, krPanelShortcut::kNoKey) << "windowless: no key names";
}

TEST_F(PanelTest, AutoSizeOnlyShrinksToTheChildren)
{
    probes[0]->rect = {0.0f, 0.0f, 150.0f, 60.0f};
    probes[1]->rect = {0.0f, 0.0f, 20.0f, 300.0f};
    // The widest child reaches 150, so right is 100 + 150 + 5 = 255. The tallest reaches 300, past
    // the height of 100, so bottom stays 50 + 100 = 150.
    Read("AutoSize", {"x", "1", "y", "1"});
    Read("AutoSizeOffset", {"x", "5", "y", "5"});
    const krMenuRect rect = panel.GetRect(1);
    EXPECT_EQ(rect.right, 255.0f);
    EXPECT_EQ(rect.bottom, 150.0f) << "never beyond the size";
}

// A position function that moves what asks by (10, 20), notes the size it
// was told and tries to change it.
class Mover : public krMessageReceiver
{
    KR_CLASS(Mover, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Mover>& messages)
    {
        messages.Handle<krMenuPos, &Mover::OnPos>();
    }
    void OnPos(krMenuPosData& record)
    {
        // The expected panel rects keep the 200 by 100 size, so the size written here changes none
        // of them.
        record.x += 10.0f;
        record.y += 20.0f;
        toldWidth = record.width;
        toldHeight = record.height;
        record.width = record.height = 1000.0f;
    }
    float toldWidth = 0.0f;
    float toldHeight = 0.0f;
};

TEST_F(PanelTest, ThePositionFunctionPlacesThePanelAndAlignTakesItsSizeBack)
{
    Mover mover;
    RegisterMenuFuncAs(&mover, krString(u"PanelMover"));
    struct Case
    {
        const char* alignX;
        const char* alignY;
        bool withFunction;
        krMenuRect expected;
    };
    // Pos (100, 50), Size (200, 100).
    const Case cases[] = {
        {"Min", "Min", false, {100.0f, 50.0f, 300.0f, 150.0f}},
        {"Center", "Max", false, {0.0f, -50.0f, 200.0f, 50.0f}},
        {"Max", "Center", false, {-100.0f, 0.0f, 100.0f, 100.0f}},
        {"Min", "Min", true, {110.0f, 70.0f, 310.0f, 170.0f}},
        {"Center", "Center", true, {10.0f, 20.0f, 210.0f, 120.0f}},
    };
    // Align moves the rect back by its size: Center by half, Max by all of it. With the mover, x
    // becomes 100 + 10 = 110, then 110 − 100 = 10 when centred. The Func stays once read, so the
    // cases without it come first. The PanelAlign read changes no expected rect, and both modes
    // give the same rect.
    for (const Case& c : cases)
    {
        if (c.withFunction) Read("Pos", {"x", "100", "y", "50", "Func", "PanelMover"});
        Read("Align", {"x", c.alignX, "y", c.alignY});
        Read("PanelAlign", {"x", "Center", "y", "Max"});
        for (int32_t mode : {0, 1})
        {
            const krMenuRect rect = panel.GetRect(mode);
            EXPECT_EQ(rect.left, c.expected.left) << c.alignX << " " << mode;
            EXPECT_EQ(rect.top, c.expected.top) << c.alignY << " " << mode;
            EXPECT_EQ(rect.right, c.expected.right) << c.alignX << " " << mode;
            EXPECT_EQ(rect.bottom, c.expected.bottom) << c.alignY << " " << mode;
        }
    }
    // The mover is told the Size read, not the 1000 it wrote.
    EXPECT_EQ(mover.toldWidth, 200.0f);
    EXPECT_EQ(mover.toldHeight, 100.0f);
    UnregisterMenuFuncByName(krString(u"PanelMover"));
}

TEST_F(PanelTest, HostileSizesAndManyChildrenNeverBreakInput)
{
    // Each hostile size is read, InitFunctions rerun and a full-area bar element read before a
    // wheel frame; the scroll must stay 0 and not NaN.
    for (const char* size : {"0", "-1", "nan", "1e39"})
    {
        Read("Size", {"x", size, "y", size});
        panel.InitFunctions();
        input.mouse.z = 1.0f;
        Read("ScrollBar_Element", {"CoordPercX1", "1", "CoordPercY1", "1"});
        Input(150.0f, 80.0f);
        EXPECT_FALSE(std::isnan(panel.scrollBar.scroll[1])) << size;
        EXPECT_EQ(panel.scrollBar.scroll[1], 0.0f) << size;
    }
    // After ten thousand more probes, the last one must still see depth 1 from a single frame.
    for (int i = 0; i < 10000; ++i)
        AppendMenuItem(panel.children, &panel, std::make_unique<Probe>());
    Input(150.0f, 80.0f);
    EXPECT_EQ(static_cast<Probe&>(*panel.children.back()).seenDepth, 1);
}

} // namespace paneltest
