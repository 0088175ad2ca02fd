// Menu files that ask too much of buttons and their functions: each is read,
// hovered and clicked for a few frames, and what it did is checked.
#include "engine/menu/krPanel.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/engine/menuscript/krMenuScriptRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace menuhostiletest
{

// One hostile case: a label for the trace, the XML placed inside the Play button, and the check
// run afterwards.
struct HostileMenu
{
    const char* what;
    // Inside the button "Play" at (100, 100), 64 by 32.
    std::string inside;
    std::function<void(MenuScriptRig&, MenuHarness&)> check;
};

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Places one 64 by 32 panel named Play, at the given position, in an 800 by 600 dialog. The text
// is joined with no escaping.
std::string ButtonAt(const std::string& position, const std::string& inside)
{
    return "<krDialog><Size x=\"800\" y=\"600\"/><krPanel><Ref IntName=\"Play\"/>" + position +
           "<Size x=\"64\" y=\"32\"/>" + inside + "</krPanel></krDialog>";
}

TEST(MenuHostile, NoMenuFileMakesAButtonOrItsFunctionsFail)
{
    // Note(' and ') add 8 characters, so the whole command is exactly 100000 characters long and
    // the noted string is 99992.
    const std::string longCommand = "Note('" + std::string(100000 - 8, 'x') + "')";
    // The button is clicked in each of two frames, so each link fires twice: this explains the
    // counts of 2 and 20000, and the pairs of log lines joined by '|'.
    const HostileMenu menus[] = {
        {"a Func that names nothing",
         "<Clicked Func=\"krNothingAtAll\"/><Clicked Command=\"Note(1)\" Func=\"krLuaFunc\"/>",
         [](MenuScriptRig& rig, MenuHarness&) { EXPECT_EQ(rig.Log(), "1|1"); }},
        {"attributes after Func",
         "<Clicked Command=\"Note('early')\" Func=\"krLuaFunc\" Name=\"Note('late')\"/>",
         [](MenuScriptRig& rig, MenuHarness&) { EXPECT_EQ(rig.Log(), "early|early"); }},
        {"a fade rate below 0", "<SelectedColor r=\"0\" FadeInterpolator=\"Lerp\" FadeMult=\"-5\"/>",
         [](MenuScriptRig&, MenuHarness& harness)
         {
             krMenuColorData query;
             krSendMessage<krMenuColor>(harness.Find<krButton>(u"Play"), query);
             EXPECT_EQ(query.colour[0], 0.0f)
                 << "the panel drew its selected colour first, taken as it is, and it stays";
         }},
        {"a sound that is no file", "<Clicked Sound=\"NoSuchSound.wav\" Func=\"krLuaFunc\"/>",
         [](MenuScriptRig&, MenuHarness& harness) { EXPECT_EQ(harness.sounds->played.size(), 2u); }},
        {"ten thousand links on one event",
         Repeat("<Clicked Command=\"clicks = (clicks or 0) + 1\" Func=\"krLuaFunc\"/>", 10000),
         [](MenuScriptRig& rig, MenuHarness&) { EXPECT_EQ(rig.Text("clicks"), "20000"); }},
        {"a command of 100000 characters", "<Clicked Command=\"" + longCommand + "\" Func=\"krLuaFunc\"/>",
         [](MenuScriptRig& rig, MenuHarness&) { EXPECT_EQ(rig.Text("#log[1]"), "99992"); }},
        {"conversions with no value",
         "<Clicked Command=\"Note('%n %s %ls', 'hostile')\" Func=\"krLuaFunc\"/>",
         [](MenuScriptRig& rig, MenuHarness& harness)
         {
             // %s takes the button name Play, %n and %ls stay as written, and the extra argument
             // is noted after them.
             EXPECT_EQ(rig.Log(), "%n Play %ls hostile|%n Play %ls hostile");
             // The warning is expected once, even though the command ran on both clicks.
             EXPECT_EQ(harness.console.Count(u"is written as it stands"), 1);
         }},
    };
    for (const HostileMenu& menu : menus)
    {
        SCOPED_TRACE(menu.what);
        // A new harness and rig for each case keep one case's logs, globals and sounds out of the
        // next.
        MenuHarness harness;
        MenuScriptRig rig;
        harness.Put(u"Hostile.krMenu", ButtonAt("<Pos x=\"100\" y=\"100\"/>", menu.inside));
        harness.Open(u"Hostile.krMenu");
        // Both frames press mouse 0 at (110, 110), inside the button, at times 1 and 2.
        harness.Frame(1.0f, 110, 110, {kMouse0});
        harness.Frame(2.0f, 110, 110, {kMouse0});
        menu.check(rig, harness);
    }
}

TEST(MenuHostile, PositionsThatAreNoNumbersHitNothing)
{
    // A non-finite or huge position must place the button where no pointer can reach it.
    for (const char* x : {"nan", "1e40", "-inf"})
    {
        SCOPED_TRACE(x);
        MenuHarness harness;
        MenuRecorder recorder;
        harness.Put(u"Far.krMenu", ButtonAt(std::string("<Pos x=\"") + x + "\" y=\"" + x + "\"/>",
                                            "<Clicked Func=\"krTestRecorder\"/>"));
        harness.Open(u"Far.krMenu");
        // Takes whatever opening the menu recorded, so only the frames count.
        recorder.Take();
        // The pointer tries the corner, the spot where the button would normally sit, and far
        // right, each in its own frame.
        for (const int32_t at : {0, 110, 1279})
            harness.Frame(1.0f + float(at), at, at, {kMouse0});
        EXPECT_TRUE(recorder.Take().empty());
    }
}

} // namespace menuhostiletest
