// Items that slide, fade and pulse in menus read from files, driven by the
// engine's prototypes and by the script functions.
#include "engine/menu/krFadeReferences.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krScalingFunc.h"
#include "engine/menu/krSlidingReferences.h"
#include "engine/menu/krTextButton.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/engine/menuscript/krMenuScriptRig.h"
#include "tests/support/krSourceRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace animateditemstest
{

class AnimatedItems : public ::testing::Test
{
protected:
    AnimatedItems()
    {
        SlidingReferences().Clear(krString());
        FadeReferences().Clear(krString());
    }
    ~AnimatedItems() override
    {
        SlidingReferences().Clear(krString());
        FadeReferences().Clear(krString());
    }

    MenuHarness harness;
    MenuScriptRig rig;
};

// The title's position function answers from its reference, which its update
// moves to the key that the script's index names.
TEST_F(AnimatedItems, AScriptSendsATitleToItsNextKey)
{
    harness.Put(
        u"Title.krMenu",
        "<krDialog><krTextButton><Ref IntName=\"Title\"/><Pos x=\"40\" y=\"30\" Name=\"Title\" "
        "Func=\"krSlidingFunc\"/><Update Name=\"Title\" Interpolator=\"Lerp\" Index=\"-1\" Default=\"0\" "
        "x0=\"40\" y0=\"30\" x1=\"200\" y1=\"30\" Min=\"1000000\" Func=\"krSlidingFunc\"/>"
        "<Color Name=\"Fade\" Func=\"krFadeFunc\"/><Update Name=\"Fade\" Interpolator=\"Linear\" "
        "Color0=\"1,1,1,0\" Color1=\"1,1,1,1\" Time=\"1\" Func=\"krFadeFunc\"/>"
        "</krTextButton></krDialog>");
    harness.Open(u"Title.krMenu");
    harness.Frame(0.1f, 0, 0);
    krTextButton& title = harness.Find<krTextButton>(u"Title");
    EXPECT_EQ(title.GetRect(0).left, 40.0f);
    rig.Run("slidingfunc_setindex('TITLE', 1)");
    harness.Frame(0.2f, 0, 0);
    harness.Frame(0.3f, 0, 0);
    EXPECT_EQ(title.GetRect(0).left, 200.0f);
    rig.Run("slidingfunc_setindex('Title', 0)");
    harness.Frame(0.4f, 0, 0);
    harness.Frame(0.5f, 0, 0);
    EXPECT_EQ(title.GetRect(0).left, 40.0f);

    const krFadeReference* fade = FadeReferences().Find(krString(u"fade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->color.a, 5.0f * MenuHarness::kFrameTime);
    rig.Run("fadefunc_clearreference('Fade')");
    harness.Frame(0.6f, 0, 0);
    EXPECT_FLOAT_EQ(FadeReferences().Find(krString(u"fade"))->color.a, MenuHarness::kFrameTime)
        << "made again at Color0 and moved once";
}

// Every name a script makes is kept until cleared; none costs more than its
// record.
TEST_F(AnimatedItems, AScriptMakesAHundredThousandNames)
{
    rig.Run("for i = 1, 100000 do slidingfunc_setindex('n' .. i, i) fadefunc_setindex('n' .. i, -i) end");
    EXPECT_EQ(SlidingReferences().Records().size(), 100000u);
    EXPECT_EQ(FadeReferences().Find(krString(u"N99999"))->index, -99999);
    rig.Run("slidingfunc_clearreference('') fadefunc_clearreference('')");
    EXPECT_TRUE(SlidingReferences().Records().empty());
    EXPECT_TRUE(FadeReferences().Records().empty());

    rig.Run("slidingfunc_setindex('A', 'three')");
    rig.Run("slidingfunc_setindex()");
    rig.Run("slidingfunc_clearreference()");
    EXPECT_EQ(rig.console.Count(u"bad argument"), 3);
    EXPECT_TRUE(SlidingReferences().Records().empty());
}

// A pulsing item in a menu: its drawing makes the state, its updates run it
// out and remove it, and the next drawing starts the run again.
TEST_F(AnimatedItems, AnItemPulsesWhileItIsDrawn)
{
    harness.Put(u"Pulse.krMenu", "<krDialog><krTextButton><Pos x=\"40\" y=\"30\" Name=\"Pulse\" "
                                 "Func=\"krScalingFunc\"/><Update Name=\"Pulse\" Type=\"Grow\" "
                                 "Offset=\"false\" Time=\"0.05\" Func=\"krScalingFunc\"/>"
                                 "</krTextButton></krDialog>");
    harness.Open(u"Pulse.krMenu");
    const auto* scaling = static_cast<const krScalingFunc*>(FindMenuFuncByName(krString(u"krScalingFunc")));
    ASSERT_NE(scaling, nullptr);
    std::vector<float> scales;
    for (int frame = 1; frame <= 12; ++frame)
    {
        harness.Frame(0.1f * float(frame), 0, 0);
        const krScalingState* state = scaling->FindState(krString(u"pulse"));
        ASSERT_NE(state, nullptr) << "each drawing makes it again";
        scales.push_back(state->scaleX);
    }
    // Drawn fresh at full size, three updates grow it (the third just past
    // full size), the fourth removes it and the frame's drawing starts again:
    // a period of the run plus one frame.
    for (size_t first : {0, 4, 8})
    {
        EXPECT_EQ(scales[first], 1.0f) << first;
        EXPECT_NEAR(scales[first + 1], 1.0f / 3.0f, 1e-5f) << first;
        EXPECT_NEAR(scales[first + 2], 2.0f / 3.0f, 1e-5f) << first;
        EXPECT_GT(scales[first + 3], 1.0f) << first;
    }
}

// The demo's end menu: its title is drawn first at its own place, left of
// where it goes, and is there by the third frame.
TEST_F(AnimatedItems, TheDemosEndTitleGlidesIntoPlace)
{
    std::ifstream in(krSourcePath("demo/data/Menu/End.krMenu"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    harness.Put(u"End.krMenu", text.str());
    harness.Open(u"End.krMenu");
    const krTextButton& title = harness.Find<krTextButton>(u"EndTitle");
    harness.Frame(0.1f, 0, 0);
    const float start = title.GetRect(0).left;
    harness.Frame(0.2f, 0, 0);
    EXPECT_GT(title.GetRect(0).left, start + 80.0f) << "eased: past half way after half the time";
    harness.Frame(0.3f, 0, 0);
    EXPECT_EQ(title.GetRect(0).left, start + 160.0f);
    EXPECT_EQ(SlidingReferences().Find(krString(u"EndTitle"))->smoothTime, -1.0f);
}

} // namespace animateditemstest
