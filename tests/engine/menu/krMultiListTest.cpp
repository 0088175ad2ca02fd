/*
 * Tests krMultiList on the fixture's choices C0, C1, and so on. It checks how the selection
 * follows the selection function's answer, and how steps, arrow clicks and item clicks move it and
 * what they report. It also checks when the items function is asked, and how the scroll bar and
 * scroll position follow the choices' height and a target.
 */
#include "engine/menu/krMultiList.h"

#include "tests/engine/menu/krMultiListFixture.h"
#include "tests/support/krMenuTestVideo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace multilisttest
{

// Counts each request for the items that the list sends.
class Items : public krMessageReceiver
{
    KR_CLASS(Items, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Items>& messages)
    {
        messages.Handle<krMenuItemUpdateItems, &Items::OnUpdateItems>();
    }
    void OnUpdateItems(const krMenuItemUpdateItemsData&) { ++requests; }
    int32_t requests = 0;
};

using MultiListTest = MultiListFixture;

// The answer c2 picks C2 regardless of case and reports that change once; an unknown answer falls
// back to index 0.
TEST_F(MultiListTest, SelectionFollowsTheAnswerIgnoringCase)
{
    Fill(3);
    selector.answer = u"c2";
    EXPECT_EQ(list.GetSelectionIndex(), 2);
    EXPECT_EQ(selector.changes, (std::vector<std::u16string>{u"C2"}));
    // Already current: a second refresh reports nothing.
    EXPECT_EQ(list.GetSelectionIndex(), 2);
    EXPECT_EQ(selector.changes.size(), 1u);

    selector.answer = u"nothing";
    EXPECT_EQ(list.GetSelectionIndex(), 0);
    EXPECT_EQ(Current(), u"C0");
}

TEST_F(MultiListTest, MoveSelectionTable)
{
    struct Case
    {
        int32_t count;
        const char16_t* start;
        int32_t steps;
        bool wrap;
        const char16_t* end;
        size_t messages;
    };
    // With wrap, the steps shrink modulo the count and keep their sign, so INT_MAX over 3 is one
    // step (C0 to C1) and INT_MIN is -2 (C0, C2, C1). Without wrap, the steps are capped at the
    // count and each is reported even at an end, so -5 from C1 over 4 reports 4. An empty list
    // reports nothing.
    const Case cases[] = {
        {4, u"C1", 3, true, u"C0", 3},        {4, u"C3", 2, false, u"C3", 2},
        {4, u"C0", -1, true, u"C3", 1},       {4, u"C1", -5, false, u"C0", 4},
        {4, u"C2", 0, true, u"C2", 0},        {0, u"", 3, true, u"-", 0},
        {0, u"", -3, false, u"-", 0},         {3, u"C0", INT_MAX, true, u"C1", 1},
        {3, u"C2", INT_MIN, false, u"C0", 3}, {3, u"C0", INT_MIN, true, u"C1", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.steps);
        list.panel.children.clear();
        selector.changes.clear();
        Fill(c.count);
        // The start choice is set through the answer; the refresh's own change is then cleared so
        // that only the move is counted.
        selector.answer = c.start;
        list.GetSelectionIndex();
        selector.changes.clear();
        krMenuElementStack stack;
        list.MoveSelection(&stack, c.steps, c.wrap);
        EXPECT_EQ(Current(), c.end);
        EXPECT_EQ(selector.changes.size(), c.messages);
    }
}

// From the last choice without wrap, INT_MAX steps report at most one round of the list, not two
// billion.
TEST_F(MultiListTest, TenThousandChoicesStepAtMostOneRound)
{
    Fill(10000);
    selector.answer = u"C9999";
    list.MoveSelection(nullptr, INT_MAX, false);
    EXPECT_EQ(Current(), u"C9999");
    EXPECT_LE(selector.changes.size(), 10001u);
}

// Each change drops the last choice: moving to C1 drops C3, moving to C2 drops C2 itself, and the
// third step stops.
TEST_F(MultiListTest, ACallbackThatDeletesChoicesStopsTheSteps)
{
    Fill(4);
    selector.answer = u"C0";
    list.GetSelectionIndex();
    selector.changes.clear();
    selector.dropOnChange = true;
    list.MoveSelection(nullptr, 3, false);
    EXPECT_LE(list.ItemCount(), 2);
    EXPECT_EQ(selector.changes, (std::vector<std::u16string>{u"C1", u"C2"}));
}

TEST_F(MultiListTest, ClicksStepOrPickAndLeaveTheStackTop)
{
    Fill(3);
    krMenuElementStack stack{nullptr, &list};
    krMenuCallData next;
    next.stack = &stack;
    next.properties.Set(krString(u"Next"), krString(u"1"));
    list.OnClicked(next); // no current choice: the first
    EXPECT_EQ(Current(), u"C0");
    list.OnClicked(next);
    list.OnClicked(next);
    list.OnClicked(next); // at the end: nothing
    EXPECT_EQ(Current(), u"C2");
    EXPECT_EQ(selector.changes.size(), 3u);
    EXPECT_EQ(stack.size(), 2u);

    krMenuCallData previous;
    previous.stack = &stack;
    previous.properties.Set(krString(u"Prev"), krString(u"1"));
    list.OnClicked(previous);
    EXPECT_EQ(Current(), u"C1");

    // Arrow clicks leave the list on top of the stack, while picking a choice pops it and hands
    // the selection function that same stack.
    krMenuCallData pick;
    pick.stack = &stack;
    pick.item = list.panel.children[2].get();
    list.OnClicked(pick);
    EXPECT_EQ(Current(), u"C2");
    EXPECT_EQ(stack, (krMenuElementStack{nullptr}));
    EXPECT_EQ(selector.stacks.back(), &stack);
}

TEST_F(MultiListTest, ArrowClicksAtTheEndsOrWithBothKeysTable)
{
    struct Case
    {
        const char16_t* start;
        bool prev;
        bool next;
        const char16_t* end;
        size_t messages;
    };
    // Prev does nothing at C0, nor Next at C2; with both set, Prev wins.
    const Case cases[] = {
        {u"C0", true, false, u"C0", 0},
        {u"C2", false, true, u"C2", 0},
        {u"C1", true, true, u"C0", 1},
        {u"C2", true, true, u"C1", 1},
    };
    Fill(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        selector.answer = c.start;
        list.GetSelectionIndex();
        selector.changes.clear();
        krMenuCallData click;
        if (c.prev) click.properties.Set(krString(u"Prev"), krString(u"1"));
        if (c.next) click.properties.Set(krString(u"Next"), krString(u"1"));
        list.OnClicked(click);
        EXPECT_EQ(Current(), c.end);
        EXPECT_EQ(selector.changes.size(), c.messages);
    }
}

TEST_F(MultiListTest, WithoutASelectionFunctionClicksStillMove)
{
    // Without a selection function no choice is current though the index reads 0; Next then picks
    // C0 with nothing reported.
    Fill(2, false);
    EXPECT_EQ(list.GetSelectionIndex(), 0);
    EXPECT_EQ(Current(), u"-");
    krMenuCallData next;
    next.properties.Set(krString(u"Next"), krString(u"1"));
    list.OnClicked(next);
    EXPECT_EQ(Current(), u"C0");
    EXPECT_TRUE(selector.changes.empty());
}

TEST_F(MultiListTest, ItemsAreAskedPerUpdateAndRenderUnlessLimited)
{
    Items items;
    list.itemsFunction.function = &items;
    list.panel.width = list.panel.height = 100.0f;
    krGameMenuUpdateData update;
    krGameMenuRenderData render;
    list.OnUpdate(update);
    list.Render(render);
    EXPECT_EQ(items.requests, 2);
    // limitedUpdate stops the requests from update and render, but input still asks for the items.
    list.limitedUpdate = true;
    list.OnUpdate(update);
    list.Render(render);
    EXPECT_EQ(items.requests, 2);
    krGameMenuInputData input;
    list.HandleInput(input);
    EXPECT_EQ(items.requests, 3);
}

TEST_F(MultiListTest, LoadingAsksForTheItemsOnlyWithAVideoDevice)
{
    Items items;
    list.itemsFunction.function = &items;
    // There is no video device yet, so InitFunctions asks nothing; inside the scope a
    // MenuTestVideo makes it ask once.
    list.InitFunctions();
    EXPECT_EQ(items.requests, 0) << "windowless";
    {
        MenuTestVideo video;
        list.InitFunctions();
    }
    EXPECT_EQ(items.requests, 1);
}

TEST_F(MultiListTest, ScrollBarFollowsTheChoicesHeight)
{
    list.panel.width = list.panel.height = 100.0f;
    auto tall = std::make_unique<krPanel>();
    tall->height = 250.0f;
    krPanel* child = static_cast<krPanel*>(AppendMenuItem(list.panel.children, &list.panel, std::move(tall)));
    // A 250-tall child in a 100-tall panel needs a bar; shrunk to 50 it fits, so the bar goes and
    // the scroll returns to 0.
    list.UpdateScrollRange();
    EXPECT_TRUE(list.panel.hasScrollBar);
    EXPECT_EQ(list.panel.scrollBar.contentSize[1], 250.0f);
    EXPECT_EQ(list.panel.scrollBar.visibleSize[1], 100.0f);
    list.panel.scrollBar.scroll[1] = 40.0f;
    child->height = 50.0f;
    list.UpdateScrollRange();
    EXPECT_FALSE(list.panel.hasScrollBar);
    EXPECT_EQ(list.panel.scrollBar.scroll[1], 0.0f);
}

TEST_F(MultiListTest, LerpConvergesWithinItsBoundsAndOtherModesJump)
{
    const float target[2] = {0.0f, 0.0f};
    const float offset[2] = {0.0f, 100.0f};
    float previous = 0.0f;
    int32_t calls = 0;
    // In lerp mode the scroll nears target plus offset, y 100, in positive steps of at most 20
    // (the last argument) within 100 calls, and x stays 0.
    while (std::fabs(list.panel.scrollBar.scroll[1] - 100.0f) > 1e-3f && calls < 100)
    {
        list.ScrollTowards(target, offset, krString(u"lerp"), 0.25f, 2.0f, 20.0f);
        const float step = list.panel.scrollBar.scroll[1] - previous;
        EXPECT_LE(step, 20.0f + 1e-3f);
        EXPECT_GT(step, 0.0f);
        previous = list.panel.scrollBar.scroll[1];
        ++calls;
    }
    EXPECT_LT(calls, 100);
    EXPECT_EQ(list.panel.scrollBar.scroll[0], 0.0f);

    const float moved[2] = {5.0f, 7.0f};
    // Any other mode jumps at once: x is 5 + 0 and y is 7 + 100 = 107.
    list.ScrollTowards(moved, offset, krString(u"Jump"), 0.25f, 2.0f, 20.0f);
    EXPECT_EQ(list.panel.scrollBar.scroll[0], 5.0f);
    EXPECT_EQ(list.panel.scrollBar.scroll[1], 107.0f);
}

} // namespace multilisttest
