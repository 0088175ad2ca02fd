/*
 * Tests the script commands that set menu items' colours, fades, positions, rotation, size and
 * text by registered name. The fixture makes one item of each class and registers each under a
 * name. A command aimed at an item whose class lacks that property leaves the item untouched and
 * reports nothing. Bad arguments raise a script error and change nothing.
 */
#include "engine/menu/krImageButton.h"
#include "engine/menu/krMultiList.h"
#include "engine/menu/krTextButton.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"

#include <memory>

namespace
{

using Lines = std::vector<std::u16string>;

class AppMenuItemsTest : public AppCommandsTest
{
protected:
    AppMenuItemsTest()
    {
        Name(button, u"Button");
        Name(image, u"Image");
        Name(panel, u"Panel");
        Name(text, u"Text");
        Name(list, u"List");
    }

    // Registers the raw pointer. The name then finds this item until it is destroyed, as the last
    // test shows.
    template <class Item> void Name(const std::unique_ptr<Item>& item, const char16_t* name)
    {
        krGameMenuItem::RegisterIntName(item.get(), krString(name));
    }

    std::unique_ptr<krButton> button = std::make_unique<krButton>();
    std::unique_ptr<krImageButton> image = std::make_unique<krImageButton>();
    std::unique_ptr<krPanel> panel = std::make_unique<krPanel>();
    std::unique_ptr<krTextButton> text = std::make_unique<krTextButton>();
    std::unique_ptr<krMultiList> list = std::make_unique<krMultiList>();
};

// Exact comparison of all four channels, alpha included.
bool Same(const krColor& a, const krColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(AppMenuItemsTest, ColoursOfButtonsAndTheirKinds)
{
    const krColor start{0.1f, 0.2f, 0.3f, 0.4f};
    text->currentColor = start;
    // Names are matched regardless of letter case: 'button' reaches the item registered as
    // "Button".
    host.RunUtf8(0, "set_menuitem_color('button', color(0.5, 0.25, 1, 0.75)) "
                    "set_menuitem_color('Text', color(1, 0, 0, 1)) "
                    "set_menuitem_color_r('Image', 0.5) set_menuitem_color_g('Image', 0.25) "
                    "set_menuitem_color_b('Image', 0.125) set_menuitem_color_a('Image', 2)");
    EXPECT_TRUE(TakeLines().empty());
    const krColor set{0.5f, 0.25f, 1.0f, 0.75f};
    EXPECT_TRUE(Same(button->color, set) && Same(button->selectedColor, set));
    // A plain colour set leaves currentColor where it was, to fade toward the new colour. The text
    // button likewise keeps start.
    EXPECT_TRUE(Same(button->currentColor, krColor::White)); // left to fade toward it
    EXPECT_TRUE(Same(text->color, krColor::Red) && Same(text->currentColor, start));
    // Alpha 2 is kept as given, not clamped.
    const krColor channels{0.5f, 0.25f, 0.125f, 2.0f};
    EXPECT_TRUE(Same(image->color, channels) && Same(image->selectedColor, channels));

    // Preset so the immediate set can be seen to clear the reset flag and the fade clock.
    panel->resetColor = true;
    panel->fadeClock = 0.5f;
    host.RunUtf8(
        0, "set_menuitem_color_immediate('Panel', color(0, 1, 0, 1)) set_menuitem_fade('Panel', 1.9, 2.5)");
    EXPECT_TRUE(Same(panel->color, krColor::Green) && Same(panel->selectedColor, krColor::Green) &&
                Same(panel->currentColor, krColor::Green));
    EXPECT_FALSE(panel->resetColor);
    EXPECT_EQ(panel->fadeClock, 0.0f);
    for (int colorState : {krButton::kNormal, krButton::kSelected})
    {
        // The fade mode 1.9 is truncated to 1, and the rate 2.5 applies to both the normal and the
        // selected state.
        EXPECT_EQ(panel->fadeMode[colorState], 1);
        EXPECT_EQ(panel->fadeRate[colorState], 2.5f);
    }
}

TEST_F(AppMenuItemsTest, EachPropertyBelongsToItsClass)
{
    host.RunUtf8(
        0, "set_menuitem_pos('Panel', 10, 20.5) set_menuitem_pos('List', 1, 2) "
           "set_menuitem_rot('Image', 1.5) set_menuitem_rot('Button', 1.5) "
           "set_menuitem_size('Panel', 30, 40) set_menuitem_size('Text', 30, 40) "
           "set_menuitem_text('Text', 'caf\xC3\xA9') set_menuitem_text('Button', 'x') "
           "set_menuitem_color('List', color(0, 0, 0, 0)) set_menuitem_color('Nobody', color(0, 0, 0, 0))");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(panel->x, 10.0f);
    EXPECT_EQ(panel->y, 20.5f);
    // The list is not a button, so the position is not applied and x stays 0.
    EXPECT_EQ(list->x, 0.0f); // not a button
    EXPECT_EQ(image->rotation, 1.5f);
    EXPECT_EQ(panel->width, 30.0f);
    EXPECT_EQ(panel->height, 40.0f);
    // The size command does not reach a text button: its width is 1000, not the 30 sent.
    EXPECT_EQ(text->size.width, 1000.0f); // a text button is no panel
    // The text arrives as UTF-8 bytes and is shown as the single character é.
    EXPECT_TRUE(text->GetShownText().EqualsW(u"caf\u00E9"));
    EXPECT_TRUE(button->text.IsEmpty());
}

// A colour must be a ruvex.color; nothing else is read as four floats.
TEST_F(AppMenuItemsTest, ArgumentsAreChecked)
{
    const struct
    {
        const char* line;
        const char16_t* message;
    } cases[] = {
        {"set_menuitem_color('Button', 5)",
         u"bad argument #2 to 'set_menuitem_color' (ruvex.color expected, got number)"},
        {"set_menuitem_color_immediate('Button', vector(1, 2, 3))",
         u"bad argument #2 to 'set_menuitem_color_immediate' (ruvex.color expected, got userdata)"},
        {"set_menuitem_color_r('Button')",
         u"bad argument #2 to 'set_menuitem_color_r' (number expected, got no value)"},
        {"set_menuitem_fade('Button', 1)",
         u"bad argument #3 to 'set_menuitem_fade' (number expected, got no value)"},
        {"set_menuitem_pos(nil, 1, 2)", u"bad argument #1 to 'set_menuitem_pos' (string expected, got nil)"},
        {"set_menuitem_text('Text')",
         u"bad argument #2 to 'set_menuitem_text' (string expected, got no value)"},
    };
    for (const auto& c : cases)
    {
        host.RunUtf8(0, c.line);
        const Lines lines = TakeLines();
        ASSERT_EQ(lines.size(), 2u) << c.line;
        EXPECT_EQ(lines[0], u"^6[string \"line\"]:1: " + std::u16string(c.message));
    }
    // None of the failed calls changed the button's colour.
    EXPECT_TRUE(Same(button->color, krColor::White));
}

TEST_F(AppMenuItemsTest, AnItemThatIsGoneIsNoLongerFound)
{
    // Destroying the item ends its registration, so both commands find no item and report nothing.
    button.reset();
    host.RunUtf8(0, "set_menuitem_pos('Button', 1, 2) set_menuitem_color('Button', color(0, 0, 0, 0))");
    EXPECT_TRUE(TakeLines().empty());
}

} // namespace
