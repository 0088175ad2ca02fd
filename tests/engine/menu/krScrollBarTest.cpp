/*
 * Tests krScrollBar's knob geometry, element reads and pointer handling. The fixture gives the bar
 * a fixed area and three elements: a full track and an arrow at each end. Frame sends one input
 * record at depth 1, with ButtonInput reporting the click key pressed or released for that frame
 * only, and Scroll reads the vertical scroll value.
 */
#include "engine/menu/krScrollBar.h"

#include "engine/menu/krMenuContainerInput.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/support/krHeldKeysInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace scrollbartest
{

// The first mouse button pressed or let go in this frame.
class ButtonInput : public HeldKeysInput
{
public:
    bool WasPressed(int32_t code) override { return code == kMenuClickKey && pressed; }
    bool WasReleased(int32_t code) override { return code == kMenuClickKey && released; }
    bool pressed = false;
    bool released = false;
};

using Attributes = MenuAttributes;

// A bar whose track spans {300, 50, 316, 150} with 16-pixel arrows named
// "UpArrow" and "down" at its ends, v = 100, t = 1000.
class ScrollBarTest : public ::testing::Test
{
protected:
    ScrollBarTest()
    {
        krEngine::Global().Init(nullptr, nullptr, &input);
        bar.area = {300.0f, 50.0f, 316.0f, 150.0f};
        // The track fills the area; the arrows take y 50 to 66 and 134 to 150.
        Read("Element", {"CoordPercX1", "1", "CoordPercY1", "1"});
        Read("Element", {"Name", "UpArrow", "CoordPercX1", "1", "CoordY1", "16"});
        Read("Element",
             {"Name", "down", "CoordPercX1", "1", "CoordPercY0", "1", "CoordY0", "-16", "CoordPercY1", "1"});
    }
    ~ScrollBarTest() override { krEngine::Global().ReleaseDevices(); }

    bool Read(const char* name, Attributes attributes)
    {
        return bar.ReadProperty(nullptr, name, attributes.Get());
    }
    void Frame(float y, bool press = false, bool release = false, float x = 308.0f)
    {
        input.pressed = press;
        input.released = release;
        krGameMenuInputData record;
        record.cursorX = x;
        record.cursorY = y;
        record.depth = 1;
        krSendMessage<krGameMenuInput>(bar, record);
    }
    float Scroll() const { return bar.scroll[1]; }

    ButtonInput input;
    krScrollBar bar;
};

TEST_F(ScrollBarTest, TheKnobShowsTheVisiblePartAndKeepsItsNaturalLength)
{
    struct Case
    {
        const char* knobHeight; // null: no knob elements
        float scroll;
        float top;
        float bottom;
    };
    // Without knob elements the knob is 100 × v / t = 10 long, at 50 + scroll / 10. A 40-pixel
    // knob keeps its length and moves over the other 60 pixels, so scroll 450 of 900 puts its top
    // at 50 + 30 = 80.
    for (const Case& c : {Case{nullptr, 0, 50, 60}, Case{nullptr, 900, 140, 150}, Case{"40", 0, 50, 90},
                          Case{"40", 900, 110, 150}, Case{"40", 450, 80, 120}})
    {
        krScrollBar probe;
        probe.area = bar.area;
        probe.track.ReadProperty(nullptr, "Element",
                                 Attributes{"CoordPercX1", "1", "CoordPercY1", "1"}.Get());
        if (c.knobHeight)
        {
            EXPECT_TRUE(
                probe.ReadProperty(nullptr, "scroll_element", Attributes{"CoordY1", c.knobHeight}.Get()));
        }
        probe.scroll[1] = c.scroll;
        const krMenuRect knob = probe.KnobRect();
        EXPECT_FLOAT_EQ(knob.top, c.top) << c.scroll;
        EXPECT_FLOAT_EQ(knob.bottom, c.bottom) << c.scroll;
        EXPECT_FLOAT_EQ(knob.left, 300.0f);
        EXPECT_FLOAT_EQ(knob.right, 316.0f);
    }
}

TEST_F(ScrollBarTest, ElementsGoToTheTrackTheKnobOrTheButton)
{
    // The extra Other attribute is ignored and the read still succeeds.
    EXPECT_TRUE(Read("Scroll", {"Amount", "25", "Other", "1"}));
    EXPECT_EQ(bar.pageStep, 25.0f);
    EXPECT_FALSE(Read("Scroll_Size", {})) << "a knob name the knob does not know";
    EXPECT_TRUE(Read("Scroll_Element", {"CoordY1", "5"}));
    EXPECT_EQ(bar.knob.elements.size(), 1u);
    EXPECT_TRUE(Read("Pos", {"x", "7", "y", "9"}));
    // Unlike the panel, the bar accepts names it does not know.
    EXPECT_TRUE(Read("Whatever", {}));
    // GetRect gives the Pos corner here, with right and bottom left at 0.
    const krMenuRect rect = bar.GetRect(1);
    EXPECT_EQ(rect.left, 7.0f);
    EXPECT_EQ(rect.top, 9.0f);
    EXPECT_EQ(rect.right, 0.0f);
    EXPECT_EQ(rect.bottom, 0.0f);
}

TEST_F(ScrollBarTest, ArrowsAndTrackMoveOncePerPressWithinTheRange)
{
    bar.scroll[1] = 100.0f; // knob from 60 to 70
    // 55 lies in the top arrow: one press scrolls up by 10, and the held button moves it no
    // further.
    Frame(55.0f, true);
    EXPECT_EQ(Scroll(), 90.0f) << "Up";
    Frame(55.0f); // held, no new press
    EXPECT_EQ(Scroll(), 90.0f);
    Frame(145.0f, true);
    EXPECT_EQ(Scroll(), 100.0f) << "Down";
    // 120 is below the knob at 60 to 70, so the track press pages down by 10.
    Frame(120.0f, true);
    EXPECT_EQ(Scroll(), 110.0f) << "a page below the knob";
    bar.scroll[1] = 500.0f; // knob from 100 to 110
    Frame(80.0f, true);
    EXPECT_EQ(Scroll(), 490.0f) << "a page above the knob";
    bar.scroll[1] = 895.0f; // knob from 139.5 to 149.5
    // 149.75 is in the down arrow and below the knob, and the step is cut at 900.
    Frame(149.75f, true);
    EXPECT_EQ(Scroll(), 900.0f) << "Down stops at t - v";
    bar.scroll[1] = 5.0f; // knob from 50.5 to 60.5
    Frame(50.25f, true);
    EXPECT_EQ(Scroll(), 0.0f) << "Up stops at 0";
    bar.SetScrollFraction(1.0f);
    EXPECT_EQ(Scroll(), 900.0f);
    bar.SetScrollFraction(0.0f);
    EXPECT_EQ(Scroll(), 0.0f);
    EXPECT_TRUE(bar.active);
    Frame(100.0f, false, false, 400.0f);
    EXPECT_FALSE(bar.active) << "off the track";
}

TEST_F(ScrollBarTest, TheKnobFollowsADragUntilReleasedAnywhere)
{
    bar.scroll[1] = 450.0f; // knob from 95 to 105
    Frame(100.0f, true);
    EXPECT_TRUE(bar.dragging);
    Frame(110.0f);
    // Ten pixels of drag move the scroll by 100, since the 100-pixel track stands for t = 1000.
    EXPECT_FLOAT_EQ(Scroll(), 550.0f);
    Frame(200.0f, false, false, 500.0f); // far below and beside the bar
    EXPECT_FLOAT_EQ(Scroll(), 900.0f);
    EXPECT_FLOAT_EQ(bar.dragAnchor[1], 110.0f) << "the anchor stops once the value reaches t";
    // The release counts even off the bar, and later frames leave the scroll at 900.
    Frame(120.0f, false, true, 500.0f);
    EXPECT_FALSE(bar.dragging);
    Frame(60.0f, false, false, 500.0f);
    EXPECT_FLOAT_EQ(Scroll(), 900.0f);
}

TEST_F(ScrollBarTest, ContentThatFitsShowsAWholeKnobAndNeverScrolls)
{
    struct Case
    {
        float visible;
        float content;
    };
    // When content is no larger than the view, or either size is zero, negative or NaN, the knob
    // fills the track and no arrow, page, drag or SetScrollFraction moves the scroll.
    for (const Case& c : {Case{100, 100}, Case{0, 0}, Case{200, 100}, Case{-5, 100}, Case{NAN, NAN}})
    {
        bar.visibleSize[1] = c.visible;
        bar.contentSize[1] = c.content;
        bar.scroll[1] = 0.0f;
        const krMenuRect knob = bar.KnobRect();
        EXPECT_FLOAT_EQ(knob.top, 50.0f) << c.visible << " " << c.content;
        EXPECT_FLOAT_EQ(knob.bottom, 150.0f);
        for (float y : {145.0f, 55.0f, 100.0f})
            Frame(y, true);
        Frame(130.0f);
        Frame(130.0f, false, true);
        bar.SetScrollFraction(1.0f);
        EXPECT_EQ(Scroll(), 0.0f) << c.visible << " " << c.content;
    }
}

} // namespace scrollbartest
