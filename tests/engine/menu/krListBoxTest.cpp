/*
 * Tests krListBox, a closed box over a list of entries. The fixture reads the box and list
 * geometry into one list box, appends three buttons to the box's children, which the tests expect
 * to find in the list after InitFunctions, and points the box's reference function at a Selector
 * that answers the selected name and records changes. Input sends krGameMenuInput records with a
 * set of pressed keys and a wheel value. The element stack holds two Counters for the menus below,
 * and pushing the list box onto it is how the tests make it open.
 */
#include "engine/menu/krListBox.h"

#include "engine/runtime/krEngine.h"
#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/engine/menu/krMultiListFixture.h"
#include "tests/support/krHeldKeysInput.h"

#include <gtest/gtest.h>

#include <set>

namespace listboxtest
{

using multilisttest::Selector;

class PressInput : public HeldKeysInput
{
public:
    // A key counts as pressed only while it is in the set, which each Input call replaces.
    bool WasPressed(int32_t code) override { return pressed.count(code) != 0; }
    std::set<int32_t> pressed;
};

// Counts what it hears: item requests, deactivations, and updates (which it
// passes on to the list box, as the menu below it does).
class Counter : public krGameMenuItem
{
    KR_CLASS(Counter, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<Counter>& messages)
    {
        messages.Handle<krMenuItemUpdateItems, &Counter::OnItems>();
        messages.Handle<krMenuDeactivate, &Counter::OnDeactivated>();
        messages.Handle<krGameMenuUpdate, &Counter::OnUpdated>();
        messages.Handle<krGameMenuRender, &Counter::OnRendered>();
        messages.Handle<krMenuText, &Counter::OnText>();
    }
    // Counts renders and passes them on to inner when set, standing in for a menu that draws the
    // list box beneath it.
    void OnRendered(krGameMenuRenderData& record)
    {
        ++renders;
        if (inner) krSendMessage<krGameMenuRender>(*inner, record);
    }
    void OnText(const krMenuTextData&) { ++texts; }
    int32_t renders = 0;
    int32_t texts = 0;
    void OnItems(const krMenuItemUpdateItemsData&) { ++items; }
    void OnDeactivated(const krMenuCallData&) { ++deactivations; }
    void OnUpdated(krGameMenuUpdateData& record)
    {
        ++updates;
        if (inner) krSendMessage<krGameMenuUpdate>(*inner, record);
    }
    int32_t items = 0;
    int32_t deactivations = 0;
    int32_t updates = 0;
    krGameMenuItem* inner = nullptr;
};

// Put in the pressed set to stand for a press of the first mouse button.
constexpr int32_t kFirstMouseButton = 256;

// A box at (0, 0) 100 x 20 over a list at (0, 20) 100 x 60 with three button
// entries E0..E2 declared in the element.
class ListBoxTest : public ::testing::Test
{
protected:
    ListBoxTest()
    {
        // Only the input device is given, so presses and the wheel come from this fixture.
        krEngine::Global().Init(nullptr, nullptr, &input);
        Read("Size", {"x", "100", "y", "20"});
        Read("Ref", {"IntName", "Drop"});
        Read("Items_Pos", {"x", "0", "y", "20"});
        Read("Items_Size", {"x", "100", "y", "60"});
        Read("TextOffset", {"x", "4", "y", "2", "z", "9"});
        Read("Font", {"Name", "Small"});
        // Each entry is a button named E0 to E2, 20 apart in y, appended to the box's children.
        for (int i = 0; i < 3; ++i)
        {
            auto entry = std::make_unique<krButton>();
            entry->RegisterIntName(krString::FromUtf8(("E" + std::to_string(i)).c_str()));
            entry->y = float(i) * 20.0f;
            AppendMenuItem(listBox.box.children, &listBox.box, std::move(entry));
        }
        listBox.InitFunctions();
        // Set after InitFunctions, the box's reference function is the selector.
        listBox.box.refFunc.function = &selector;
        // The two Counters stand for the menus below the list box.
        stack = {&below, &menu};
    }
    ~ListBoxTest() override { krEngine::Global().ReleaseDevices(); }

    bool Read(const char* name, MenuAttributes attributes)
    {
        return listBox.ReadProperty(nullptr, name, attributes.Get());
    }
    void Input(float x, float y, std::set<int32_t> keys = {}, float wheel = 0.0f)
    {
        // Each call replaces the pressed keys and the wheel value, so nothing stays pressed into
        // the next call.
        input.pressed = std::move(keys);
        input.mouse.z = wheel;
        krGameMenuInputData record;
        record.stack = &stack;
        record.cursorX = record.absoluteX = x;
        record.cursorY = record.absoluteY = y;
        record.depth = 1;
        krSendMessage<krGameMenuInput>(listBox, record);
    }
    // Entries are read from the list's children.
    krGameMenuItem* Entry(int32_t index) { return listBox.list.children[size_t(index)].get(); }

    PressInput input;
    krListBox listBox;
    Selector selector;
    Counter below;
    Counter menu;
    krMenuElementStack stack;
};

TEST_F(ListBoxTest, ReadingSplitsBoxAndListAndNamesTheListBox)
{
    EXPECT_EQ(listBox.list.children.size(), 3u);
    EXPECT_TRUE(listBox.box.children.empty());
    // FindByIntName ignores case, so "drop" finds the list box named by Ref.
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"drop")), &listBox);
    EXPECT_EQ(listBox.textOffset[0], 4.0f);
    EXPECT_EQ(listBox.textOffset[1], 2.0f);
    EXPECT_TRUE(listBox.fontName.EqualsW(u"Small"));
    EXPECT_EQ(listBox.list.height, 60.0f);
}

TEST_F(ListBoxTest, OpensOnTheBoxAndClosesOutsideOrOnAnEntry)
{
    selector.answer = u"E1";
    // A click over the box at 50, 10 opens it and makes the selected entry active.
    Input(50, 10, {kFirstMouseButton});
    ASSERT_TRUE(listBox.IsOpen(&stack));
    EXPECT_TRUE(Entry(1)->active);
    Input(50, 50); // over the list, no press: stays open
    EXPECT_TRUE(listBox.IsOpen(&stack));
    // A click outside both box and list closes it.
    Input(200, 200, {kFirstMouseButton});
    EXPECT_FALSE(listBox.IsOpen(&stack));

    // A click on the selected entry closes without a report; another reports it.
    for (int32_t index : {1, 2})
    {
        // The list box is pushed back so each click meets it open.
        stack.push_back(&listBox);
        krMenuCallData click;
        click.stack = &stack;
        click.item = Entry(index);
        listBox.OnClicked(click);
        EXPECT_FALSE(listBox.IsOpen(&stack));
    }
    // Only the click on E2, which is not the selection, reported a change.
    EXPECT_EQ(selector.changes, (std::vector<std::u16string>{u"E2"}));
}

TEST_F(ListBoxTest, WheelStepsOverTheClosedBoxWithoutWrapping)
{
    struct Case
    {
        const char16_t* selected;
        float wheel;
        float x;
        std::vector<std::u16string> changes;
    };
    // A selection of "none" matches no entry, so either wheel direction selects E0; +1 steps E0 to
    // E1, +1 on E2 and -1 on E0 stop at the ends, and x 150 is outside the box.
    const Case cases[] = {
        {u"none", 1.0f, 50, {u"E0"}}, {u"none", -1.0f, 50, {u"E0"}}, {u"E0", 1.0f, 50, {u"E1"}},
        {u"E2", 1.0f, 50, {}},        {u"E0", -1.0f, 50, {}},        {u"E1", 1.0f, 150, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        selector.answer = c.selected;
        selector.changes.clear();
        Input(c.x, 10, {}, c.wheel);
        EXPECT_EQ(selector.changes, c.changes);
        EXPECT_FALSE(listBox.IsOpen(&stack));
    }
    // With no entries the wheel must do nothing.
    listBox.list.children.clear();
    Input(50, 10, {}, 1.0f); // no entries: nothing
}

TEST_F(ListBoxTest, OpenListDeactivatesItsBoxOnceAndRunsItemsOncePerFrame)
{
    Counter deactivate;
    krMenuFuncEntry entry;
    entry.function = &deactivate;
    // A deactivate function on the box and an items function on the list box, each a Counter.
    listBox.box.deactivateFuncs.push_back(entry);
    Counter items;
    listBox.itemsFunction.function = &items;

    // Opening and three more frames over the list deactivate the box only once.
    Input(50, 10, {kFirstMouseButton});
    for (int frame = 0; frame < 3; ++frame)
        Input(50, 50);
    EXPECT_EQ(deactivate.deactivations, 1);

    // The menu below updates the list box again while it is relayed to.
    menu.inner = &listBox;
    krGameMenuUpdateData update;
    update.stack = &stack;
    krSendMessage<krGameMenuUpdate>(listBox, update);
    EXPECT_EQ(menu.updates, 1);
    // Though the update reaches the list box twice, once directly and once through the menu, the
    // items function runs once.
    EXPECT_EQ(items.items, 1);
}

TEST_F(ListBoxTest, ScrollBarWhenTheEntriesOutgrowTheList)
{
    listBox.list.autoSize[1] = false;
    listBox.list.height = 45.0f; // the three entries span 0..40
    auto tall = std::make_unique<krPanel>();
    tall->y = 40.0f;
    tall->height = 50.0f;
    // A panel 50 high at y 40 makes the content 40 + 50 = 90, more than the list's 45, so a scroll
    // bar appears with arrow steps of 20.
    AppendMenuItem(listBox.list.children, &listBox.list, std::move(tall));
    krGameMenuUpdateData update;
    listBox.OnUpdate(update);
    EXPECT_TRUE(listBox.list.hasScrollBar);
    EXPECT_EQ(listBox.list.scrollBar.arrowStep[1], 20.0f);
    EXPECT_EQ(listBox.list.scrollBar.contentSize[1], 90.0f);
    // Without the panel the content fits again; the scroll bar goes and its scroll is reset to 0.
    listBox.list.children.pop_back();
    listBox.list.scrollBar.scroll[1] = 10.0f;
    listBox.OnUpdate(update);
    EXPECT_FALSE(listBox.list.hasScrollBar);
    EXPECT_EQ(listBox.list.scrollBar.scroll[1], 0.0f);
}

TEST_F(ListBoxTest, RenderAsksTheSelectedEntryAndRelaysBelowWhileOpen)
{
    auto named = std::make_unique<Counter>();
    named->RegisterIntName(krString(u"Shown"));
    Counter* shown =
        static_cast<Counter*>(AppendMenuItem(listBox.list.children, &listBox.list, std::move(named)));
    // The selector names the added Counter, so the closed render asks it for its text; the missing
    // font does not stop that.
    selector.answer = u"Shown";
    listBox.fontName = krString(u"NoSuchFont");
    krGameMenuRenderData render;
    render.stack = &stack;
    krSendMessage<krGameMenuRender>(listBox, render);
    EXPECT_EQ(shown->texts, 1);
    EXPECT_EQ(menu.renders, 0);

    // Open: the menu below draws (and draws the closed box through us) once.
    stack.push_back(&listBox);
    menu.inner = &listBox;
    krSendMessage<krGameMenuRender>(listBox, render);
    EXPECT_EQ(menu.renders, 1);
    EXPECT_EQ(shown->texts, 2);
    // While open, the box is drawn active.
    EXPECT_TRUE(listBox.box.active);
}

} // namespace listboxtest
