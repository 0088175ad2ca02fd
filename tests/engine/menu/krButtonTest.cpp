/*
 * Tests the menu button (a krPanel in menu files) in two ways. Some tests load small menu files
 * through MenuHarness and call Frame with a time, a pointer position and the held mouse buttons.
 * They then read what MenuRecorder heard through Take, which also empties it, so each check sees
 * only the messages sent since the last one. Other tests build a krButton directly, feed it
 * elements through Read, and query or advance its colour through ShownRed and Advance. Global
 * state such as the effects volume and the Widescreen variable is set by the tests that need it.
 */
#include "engine/menu/krButton.h"

#include "engine/core/config/krVariables.h"
#include "engine/menu/krPanel.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/engine/menu/krMenuHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace buttontest
{

// A panel is the button with an area that menu files can make.
std::string ButtonMenu(const std::string& inside)
{
    // The button sits at 100,100 and is 64 by 32, so pointer x 100 to 163 and y 100 to 131 are on
    // it. x 164, used below, is the first column off it.
    return "<krDialog><Size x=\"800\" y=\"600\"/>"
           "<krPanel><Ref IntName=\"Play\"/><Pos x=\"100\" y=\"100\"/><Size x=\"64\" y=\"32\"/>" +
           inside + "</krPanel></krDialog>";
}

using Attributes = MenuAttributes;

// Feeds one element name and its name/value attribute list to ReadProperty with a null first
// argument, the way a menu file's element arrives.
void Read(krButton& button, const char* element, Attributes attributes)
{
    button.ReadProperty(nullptr, element, attributes.Get());
}

// The colour message fills the query in place. Presetting red to 1 makes the returned red the
// button's own shown red, as the fade checks rely on.
float ShownRed(krButton& button, float presetRed = 1.0f)
{
    krMenuColorData query;
    query.colour[0] = presetRed;
    krSendMessage<krMenuColor>(button, query);
    return query.colour[0];
}

// Sends one update of the given length in seconds; fades advance by this dt.
void Advance(krButton& button, float seconds)
{
    krGameMenuUpdateData update;
    update.dt = seconds;
    krSendMessage<krGameMenuUpdate>(button, update);
}

class ButtonTest : public ::testing::Test
{
protected:
    MenuHarness harness;
    MenuRecorder recorder;
};

TEST_F(ButtonTest, HoverAndBothButtonsRunTheirListsWithTheClickSoundAtTheEffectsVolume)
{
    harness.Put(
        u"Button.krMenu",
        ButtonMenu(
            "<Activate Name=\"on\" Func=\"krTestRecorder\"/><Deactivate Name=\"off\" "
            "Func=\"krTestRecorder\"/><Clicked Name=\"c1\" Func=\"krTestRecorder\" Sound=\"Click.wav\"/>"
            "<Clicked Name=\"c2\" Func=\"krTestRecorder\"/><AltClicked Name=\"alt\" "
            "Func=\"krTestRecorder\"/>"));
    // The click sound must come out at this volume, 0.5, as checked after the first press.
    krEngine::Global().GetVolumeGroup().SetVolume(0.5f);
    harness.Open(u"Button.krMenu");
    // Opening sends Init to every link in the order written, activation and click lists alike,
    // each with item name Play and the link's Name.
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Init", u"Play", u"on"},
                                                       {u"Init", u"Play", u"off"},
                                                       {u"Init", u"Play", u"c1"},
                                                       {u"Init", u"Play", u"c2"},
                                                       {u"Init", u"Play", u"alt"}}));

    harness.Frame(1.0f, 110, 110);
    // Same position a second time gives no second Activate, because the message comes only when
    // the hover state changes.
    harness.Frame(1.1f, 110, 110);
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Activate", u"Play", u"on"}})) << "once per change";
    harness.Frame(2.0f, 110, 110, {kMouse0});
    EXPECT_EQ(recorder.Take(),
              (std::vector<MenuHeard>{{u"Clicked", u"Play", u"c1"}, {u"Clicked", u"Play", u"c2"}}));
    EXPECT_EQ(harness.sounds->played, (std::vector<std::pair<std::u16string, float>>{{u"Click.wav", 0.5f}}));

    // With both buttons down, the Clicked list runs first and then AltClicked. The sound list
    // grows by one, the main click's.
    harness.Frame(3.0f, 110, 110, {kMouse0, kMouse1});
    EXPECT_EQ(recorder.Take(),
              (std::vector<MenuHeard>{
                  {u"Clicked", u"Play", u"c1"}, {u"Clicked", u"Play", u"c2"}, {u"Clicked", u"Play", u"alt"}}))
        << "the first button first";
    EXPECT_EQ(harness.sounds->played.size(), 2u) << "no sound for the second button";

    // x 164 is 100 + 64, one past the right edge, so the pointer has left and Deactivate runs even
    // though a button is held.
    harness.Frame(4.0f, 164, 110, {kMouse0});
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Deactivate", u"Play", u"off"}}))
        << "right edge is out";
}

// Presses at 10.0, 10.4, 10.45 and 10.6: single, double, double again (the
// last click time stays), single; leaving the button between presses starts over.
TEST_F(ButtonTest, DoubleClicksComeWithinHalfASecondOfTheLastSingleClick)
{
    harness.Put(u"Double.krMenu", ButtonMenu("<Clicked Name=\"single\" Func=\"krTestRecorder\"/>"
                                             "<DoubleClicked Name=\"double\" Func=\"krTestRecorder\"/>"));
    harness.Open(u"Double.krMenu");
    // Hovering first and dropping the Init and Activate messages lets each Press see only its own
    // clicks.
    harness.Frame(9.0f, 110, 110);
    recorder.Take();
    // Presses mouse 0 at the given time and keeps the names of Clicked messages only; single and
    // double links both arrive as Clicked.
    const auto Press = [&](float time, int32_t x = 110)
    {
        harness.Frame(time, x, 110, {kMouse0});
        std::vector<std::u16string> names;
        for (const MenuHeard& heard : recorder.Take())
            if (heard.message == u"Clicked") names.push_back(heard.name);
        return names;
    };
    using Names = std::vector<std::u16string>;
    EXPECT_EQ(Press(10.0f), Names{u"single"});
    // 10.4 - 10.0 = 0.4 s, within half a second of the single click.
    EXPECT_EQ(Press(10.4f), Names{u"double"});
    // Measured from 10.0 as well: 0.45 s, still a double.
    EXPECT_EQ(Press(10.45f), Names{u"double"});
    // 0.6 s after 10.0, so this is a single click and its time becomes the one later presses are
    // measured from.
    EXPECT_EQ(Press(10.6f), Names{u"single"});
    harness.Frame(10.7f, 10, 10);
    // Only 0.2 s after 10.6, but the pointer went to 10,10 at 10.7, so the press counts as single.
    EXPECT_EQ(Press(10.8f), Names{u"single"}) << "left between the presses";
    EXPECT_EQ(Press(11.0f, 170), Names{}) << "off the button";
}

// An enabled answer carries over to the next double-click function that does not answer.
TEST_F(ButtonTest, ADoubleClickAsksEachFunctionWhetherItIsEnabledFirst)
{
    harness.Put(u"Asked.krMenu", ButtonMenu("<DoubleClicked Name=\"off\" Func=\"krTestRecorder\"/>"
                                            "<DoubleClicked Name=\"silent\" Func=\"krTestRecorder\"/>"
                                            "<DoubleClicked Name=\"on\" Func=\"krTestRecorder\"/>"
                                            "<DoubleClicked Name=\"after\" Func=\"krTestRecorder\"/>"));
    // "off" answers disabled and "on" enabled; "silent" and "after" have no entry and give no
    // answer.
    recorder.enabledByName = {{u"off", false}, {u"on", true}};
    harness.Open(u"Asked.krMenu");
    // The first press is a single click; the press 0.2 s later is the double click whose messages
    // are compared.
    harness.Frame(1.0f, 110, 110, {kMouse0});
    recorder.Take();
    harness.Frame(1.2f, 110, 110, {kMouse0});
    // Each link is asked just before it would run. "silent" follows the false from "off" and
    // "after" the true from "on", so only the last two run. Enabled queries carry an empty item
    // name.
    EXPECT_EQ(recorder.Take(), (std::vector<MenuHeard>{{u"Enabled", u"", u"off"},
                                                       {u"Enabled", u"", u"silent"},
                                                       {u"Enabled", u"", u"on"},
                                                       {u"Clicked", u"Play", u"on"},
                                                       {u"Enabled", u"", u"after"},
                                                       {u"Clicked", u"Play", u"after"}}));
}

TEST_F(ButtonTest, ADisabledButtonIsNotClickedAndTotalDeactivatesIt)
{
    // Total 0 and Total 1 run the same script on a freshly put menu.
    for (const bool total : {false, true})
    {
        harness.Put(u"Gate.krMenu",
                    ButtonMenu(std::string("<Enabled Name=\"gate\" Func=\"krTestRecorder\" Total=\"") +
                               (total ? "1" : "0") +
                               "\"/><Deactivate Name=\"off\" Func=\"krTestRecorder\"/>" +
                               "<Clicked Name=\"c\" Func=\"krTestRecorder\"/>"));
        // The gate is enabled while the pointer arrives, so the button becomes active, and it is
        // disabled before the press.
        recorder.enabledByName[u"gate"] = true;
        harness.Open(u"Gate.krMenu");
        harness.Frame(1.0f, 110, 110);
        EXPECT_TRUE(harness.Find(u"Play").active);
        recorder.enabledByName[u"gate"] = false;
        recorder.Take();
        harness.Frame(2.0f, 110, 110, {kMouse0});
        std::vector<std::u16string> messages;
        // Enabled queries are dropped so only the reactions are compared: nothing with Total 0, a
        // single Deactivate with Total 1, and no Clicked either way.
        for (const MenuHeard& heard : recorder.Take())
            if (heard.message != u"Enabled") messages.push_back(heard.message);
        EXPECT_EQ(messages,
                  total ? std::vector<std::u16string>{u"Deactivate"} : std::vector<std::u16string>{})
            << "total " << total;
        EXPECT_EQ(harness.Find(u"Play").active, !total) << "stays active until the pointer leaves";
    }
}

TEST_F(ButtonTest, HitsAreOnWholePixelsLeftAndTopInside)
{
    krPanel panel;
    panel.x = 10.0f;
    panel.y = 20.0f;
    panel.width = 64.0f;
    panel.height = 32.0f;
    // Right and bottom edges are outside: x 10 to 73 and y 20 to 51 hit, so 74 misses, and x 9 is
    // left of the panel.
    for (const auto& [x, y, hit] :
         {std::tuple{73, 51, true}, {74, 51, false}, {9, 30, false}, {10, 20, true}})
        EXPECT_EQ(panel.HitTest(x, y), hit) << x << ", " << y;

    // The pointer is cut to whole pixels before the test: 73.9 is 73, inside.
    panel.clickedFuncs.push_back({&recorder, 0, {}});
    krGameMenuInputData input;
    input.cursorX = 73.9f;
    input.cursorY = 51.9f;
    krSendMessage<krGameMenuInput>(panel, input);
    EXPECT_TRUE(panel.active);
}

TEST_F(ButtonTest, PosTakesWxOnlyOnWidescreenAndTheLaterOfXAndWx)
{
    // Each case gives the Pos attributes in order, the Widescreen value and the x the button must
    // end with.
    struct Case
    {
        Attributes pos;
        int32_t widescreen;
        float x;
    };
    // In the last case 1e40 is beyond float range and reads as infinity; PercX 3 and the y of
    // minus infinity leave x at that.
    Case cases[4] = {
        {{"x", "10", "wx", "20"}, 0, 10.0f},
        {{"x", "10", "wx", "20"}, 1, 20.0f},
        {{"wx", "20", "x", "10"}, 1, 10.0f},
        {{"PercX", "3", "x", "1e40", "y", "-inf"}, 0, std::numeric_limits<float>::infinity()},
    };
    for (Case& c : cases)
    {
        // Widescreen is a global variable consulted while Pos is read, so it is set before each
        // button reads its case.
        krVariables.Set(krString(u"Widescreen"), krString::Format(u"%d", c.widescreen));
        krButton button;
        Read(button, "Pos", c.pos);
        EXPECT_EQ(button.x, c.x);
    }
    // Reset to 0 so later tests do not run in widescreen.
    krVariables.Set(krString(u"Widescreen"), krString(u"0"));
}

// A link's table holds the attributes up to its "Func"; several "Func" append several links.
TEST_F(ButtonTest, AClickLinkSeesTheAttributesWrittenBeforeItsFunc)
{
    krButton button;
    Read(button, "Clicked",
         {"Command", "a", "Func", "krTestRecorder", "Extra", "e", "Func", "krOther", "Sound", "s"});
    Read(button, "DoubleClicked", {"Sound", "d", "Func", "krTestRecorder"});
    ASSERT_EQ(button.clickedFuncs.size(), 2u);
    EXPECT_TRUE(button.clickedFuncs[0].properties.HasW(u"Command"));
    EXPECT_FALSE(button.clickedFuncs[0].properties.HasW(u"Extra"));
    EXPECT_TRUE(button.clickedFuncs[1].properties.HasW(u"Extra"));
    EXPECT_EQ(button.clickedFuncs[1].classId, MenuFuncKey(krString(u"krOther")));
    EXPECT_EQ(button.clickSound.View(), u"s") << "a double click's Sound is only an attribute";
    EXPECT_TRUE(button.doubleClickedFuncs[0].properties.HasW(u"Sound"));
}

TEST_F(ButtonTest, AttachedFunctionsGoAtTheEndOfTheListTheyName)
{
    krButton button;
    krGameMenuItem first;
    krGameMenuItem second;
    // Lower-case "clicked" also lands in clickedFuncs, while "Update" leaves updateFuncs empty.
    for (auto [name, function] : {std::pair{u"Clicked", &first},
                                  {u"clicked", &second},
                                  {u"AltClicked", &first},
                                  {u"DoubleClicked", &second},
                                  {u"Update", &first}})
    {
        krAddMenuFuncData record{krString(name), function};
        krSendMessage<krAddMenuFunc>(button, record);
    }
    ASSERT_EQ(button.clickedFuncs.size(), 2u);
    EXPECT_EQ(button.clickedFuncs[0].function, &first);
    EXPECT_EQ(button.clickedFuncs[1].function, &second);
    EXPECT_EQ(button.altClickedFuncs.size(), 1u);
    EXPECT_EQ(button.doubleClickedFuncs.size(), 1u);
    EXPECT_TRUE(button.updateFuncs.empty());
    // Removing reports 1, yet both entries remain in clickedFuncs.
    krAddMenuFuncData record{krString(u"Clicked"), &first};
    EXPECT_EQ(krSendMessage<krDelMenuFunc>(button, record), 1);
    EXPECT_EQ(button.clickedFuncs.size(), 2u);
}

// Lerp at FadeMult 4, 0.1 s a frame: 0.4 of the way each frame; the normal
// state does not fade, and its clock keeps growing, so a later fade jumps.
TEST_F(ButtonTest, TheSelectedColourFadesInAndTheClockKeepsGrowing)
{
    krButton button;
    Read(button, "SelectedColor", {"r", "0.5", "g", "0.5", "FadeInterpolator", "lerp", "FadeMult", "4"});
    // Inactive and not yet updated, the button shows its normal colour, red 1.
    EXPECT_EQ(ShownRed(button), 1.0f) << "the first colour is taken as it is";
    button.active = true;
    std::vector<float> reds;
    for (int frame = 0; frame < 4; ++frame)
    {
        Advance(button, 0.1f);
        reds.push_back(ShownRed(button));
    }
    // Each step closes 0.4 of the remaining gap to 0.5: 1 - 0.2 = 0.8, 0.8 - 0.12 = 0.68, 0.68 -
    // 0.072 = 0.608, 0.608 - 0.0432 = 0.5648.
    EXPECT_NEAR(reds[0], 0.8f, 1e-6f);
    EXPECT_NEAR(reds[1], 0.68f, 1e-6f);
    EXPECT_NEAR(reds[2], 0.608f, 1e-6f);
    EXPECT_NEAR(reds[3], 0.5648f, 1e-6f);

    button.active = false;
    // Going inactive returns to the normal colour at once, with no fade back.
    EXPECT_EQ(ShownRed(button), 1.0f);
    Advance(button, 0.3f);
    button.active = true;
    EXPECT_EQ(ShownRed(button), 0.5f) << "0.3 s at rate 4 is more than all the way";

    // A negative fade rate for the selected state.
    button.fadeRate[krButton::kSelected] = -5.0f;
    button.SetColorImmediate({0.25f, 1.0f, 1.0f, 1.0f});
    Advance(button, 1.0f);
    EXPECT_EQ(ShownRed(button), 0.25f) << "shown at once";
    button.selectedColor.r = 0.0f;
    Advance(button, 1.0f);
    EXPECT_EQ(ShownRed(button), 0.25f) << "a rate below 0 freezes it";
}

TEST_F(ButtonTest, ADisabledButtonTakesItsDisabledColourAndTheColourFunctionHasTheLastWord)
{
    // The only enabled link answers false and there is no DisabledColor, so the query comes back
    // with red 0 and the other channels as they were given.
    krButton plain;
    recorder.enabledByName[u"gate"] = false;
    plain.enabledFuncs.push_back({&recorder, 0, {}});
    plain.enabledFuncs[0].properties.Set(krString(u"Name"), krString(u"gate"));
    krMenuColorData query;
    query.colour[1] = 0.75f;
    krSendMessage<krMenuColor>(plain, query);
    EXPECT_EQ((std::array<float, 4>{query.colour[0], query.colour[1], query.colour[2], query.colour[3]}),
              (std::array<float, 4>{0.0f, 0.75f, 1.0f, 1.0f}))
        << "no DisabledColor: red 0, the rest as asked";

    krButton tinted;
    // Same disabled gate; Color reads DisabledColor as red 0.2 and green 0.4 and adds a colour
    // function named "tint".
    tinted.enabledFuncs = plain.enabledFuncs;
    Read(tinted, "Color", {"DisabledColor", "0.2,0.4", "Name", "tint", "Func", "krTestRecorder"});
    tinted.clampColor = true;
    krMenuColorData asked;
    asked.colour[3] = 4.0f;
    krSendMessage<krMenuColor>(tinted, asked);
    // With blue 1 and alpha 4 coming in, the disabled colour gives 0.2, 0.4, 1, 4. Halving gives
    // 0.1, 0.2, 0.5, 2, and clampColor cuts alpha to 1.
    const float expected[4] = {0.1f, 0.2f, 0.5f, 1.0f}; // halved by the function, then clamped from above
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(asked.colour[i], expected[i], 1e-6f) << i;
    // The colour function is called last, as a Color message carrying the link's Name.
    EXPECT_EQ(recorder.heard.back(), (MenuHeard{u"Color", u"", u"tint"}));
}

} // namespace buttontest
