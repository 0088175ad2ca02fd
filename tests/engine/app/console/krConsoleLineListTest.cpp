/*
 * Tests the console line list, a sink on a console hub that keeps the newest printed lines in a
 * ring. As the menu function behind a multi-choice list or a plain item, it fills that item's
 * children from a line template. ConsoleLineTemplateFS serves the template and counts reads,
 * handing back an empty file once the limit passes. This lets tests see when the template is read
 * again and what happens when it yields no item. The fixture stores the template name, per-line
 * offsets and line count in the properties that each refresh sends with the update message.
 */
#include "engine/app/console/krConsoleLineList.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMultiList.h"
#include "engine/menu/krTextButton.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Texts = std::vector<std::u16string>;

constexpr const char16_t* kTemplate = u"TestConsoleLine.krMenu";

// Holds the line template; past the limit its reads find an empty file.
class ConsoleLineTemplateFS : public MemoryFileSystem
{
public:
    ConsoleLineTemplateFS()
    {
        Put(u"Menu\\TestConsoleLine.krMenu",
            "<krTextButton><Pos x=\"1\" y=\"2\"/><Size x=\"100\" y=\"16\"/></krTextButton>");
    }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        // The read is counted before the check, so with a limit of 2 the first two reads succeed
        // and the third gets an empty file.
        if (++reads > limit) return std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(), name);
        return MemoryFileSystem::OpenRead(name);
    }
    int reads = 0;
    int limit = 1000;
};

class ConsoleLineListTest : public ::testing::Test
{
protected:
    ConsoleLineListTest()
    {
        // Room for two and a half lines.
        list.panel.height = 40.0f;
        // Each item starts from the template's Pos of (1, 2) and is stepped by OffsetX 0.5 and
        // OffsetY 16 per line.
        properties.Set(krString(u"Template"), krString(kTemplate));
        properties.Set(krString(u"OffsetX"), krString(u"0.5"));
        properties.Set(krString(u"OffsetY"), krString(u"16"));
    }

    void SetLineCount(const char16_t* count) { properties.Set(krString(u"LineCount"), krString(count)); }

    void PrintLines(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            hub.Print(0, krString::Format(u"line %d", i));
    }

    // As a multi-choice list asks its items function.
    void Refresh(krMultiList& target)
    {
        // Sets the fields a multi-choice list sets: the target's panel children as the list to
        // fill and the panel as container, so the made items land on list.panel.
        krMenuItemUpdateItemsData update;
        update.properties = properties;
        update.item = &target;
        update.list = &target.panel.children;
        update.container = &target.panel;
        krSendMessage<krMenuItemUpdateItems>(lines, update);
    }
    void Refresh() { Refresh(list); }
    static void UpdateItems(krConsoleLines& function, krGameMenuItem& item,
                            const krPropertyTable& properties = krPropertyTable())
    {
        // Leaves list and container unset, as for a plain item; the lines then go to the item's
        // own children.
        krMenuItemUpdateItemsData update;
        update.properties = properties;
        update.item = &item;
        krSendMessage<krMenuItemUpdateItems>(function, update);
    }

    Texts ShownTexts() const
    {
        Texts texts;
        for (const auto& child : list.panel.children)
            texts.emplace_back(static_cast<const krTextButton&>(*child).GetShownText().View());
        return texts;
    }

    ConsoleLineTemplateFS files;
    krPropertyTable properties;
    krConsoleHub hub;
    // Built after the hub it joins and destroyed before it, because members are destroyed in
    // reverse order of declaration.
    krConsoleLines lines{&hub};
    krMultiList list;
};

TEST_F(ConsoleLineListTest, IsTheGraphicalSinkAndTheRegisteredMenuFunction)
{
    EXPECT_EQ(lines.GetName().View(), u"krEngine default graphical console");
    EXPECT_EQ(lines.GetOwnerHub(), &hub);
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleLines")), &lines);
    EXPECT_EQ(lines.GetClassName().View(), u"krConsoleLines");
}

TEST_F(ConsoleLineListTest, FirstRefreshMakesTheItemsAtTheirOffsetsAndScrollsThePanelToTheEnd)
{
    SetLineCount(u"5");
    PrintLines(1, 3);
    Refresh();

    // Fewer lines than items: the first items stay empty, the newest line is last.
    EXPECT_EQ(ShownTexts(), (Texts{u"", u"", u"line 1", u"line 2", u"line 3"}));
    const krMenuItemList& items = list.panel.children;
    for (size_t k = 0; k < items.size(); ++k)
    {
        // For example, item 2 sits at x = 1 + 0.5 * 2 = 2 and y = 2 + 16 * 2 = 34.
        EXPECT_FLOAT_EQ(items[k]->x, 1.0f + 0.5f * float(k));
        EXPECT_FLOAT_EQ(items[k]->y, 2.0f + 16.0f * float(k));
        EXPECT_EQ(items[k]->parent, &list.panel);
    }
    // Five lines 16 apart in a panel 40 high: scrolled to the end.
    const krScrollBar& bar = list.panel.scrollBar;
    EXPECT_TRUE(list.panel.hasScrollBar);
    EXPECT_FLOAT_EQ(bar.visibleSize[1], 40.0f);
    // Five items 16 apart reach at least 16 * 4 = 64. Scrolling to content minus the 40 visible
    // puts the newest line at the bottom.
    EXPECT_GE(bar.contentSize[1], 64.0f);
    EXPECT_FLOAT_EQ(bar.scroll[1], bar.contentSize[1] - 40.0f);

    // Later refreshes only copy texts: nothing is made and the panel stays where it is.
    list.panel.scrollBar.scroll[1] = 12.0f;
    PrintLines(4, 5);
    Refresh();
    EXPECT_EQ(ShownTexts(), (Texts{u"line 1", u"line 2", u"line 3", u"line 4", u"line 5"}));
    // One template read for each of the five items on the first refresh, and none on the second.
    EXPECT_EQ(files.reads, 5);
    EXPECT_FLOAT_EQ(bar.scroll[1], 12.0f);
}

TEST_F(ConsoleLineListTest, APlainItemHoldsItsLinesAndLinesThatFitDoNotScroll)
{
    krPanel panel;
    panel.height = 100.0f;
    panel.scrollBar.scroll[1] = 30.0f;
    krGameMenuItem* item = AppendMenuItem(panel.children, &panel, std::make_unique<krGameMenuItem>());
    SetLineCount(u"2");
    PrintLines(1, 2);
    UpdateItems(lines, *item, properties);
    ASSERT_EQ(item->children.size(), 2u);
    EXPECT_EQ(item->children[1]->parent, item);
    EXPECT_EQ(static_cast<const krTextButton&>(*item->children[1]).GetShownText().View(), u"line 2");
    // Two lines fit easily in a panel 100 high, so no scroll bar appears and the earlier scroll of
    // 30 is reset to 0.
    EXPECT_FALSE(panel.hasScrollBar);
    EXPECT_FLOAT_EQ(panel.scrollBar.scroll[1], 0.0f);
}

TEST_F(ConsoleLineListTest, TheRingKeepsTheNewest300Lines)
{
    PrintLines(1, 301);
    Refresh();
    const Texts texts = ShownTexts();
    ASSERT_EQ(texts.size(), 300u);
    EXPECT_EQ(texts.front(), u"line 2");
    EXPECT_EQ(texts.back(), u"line 301");

    SetLineCount(u"20");
    list.panel.children.clear();
    Refresh();
    const Texts newest = ShownTexts();
    ASSERT_EQ(newest.size(), 20u);
    EXPECT_EQ(newest.front(), u"line 282");
    EXPECT_EQ(newest.back(), u"line 301");
}

TEST_F(ConsoleLineListTest, LineCountsOutsideTheRingAreClamped)
{
    struct Case
    {
        const char16_t* lineCount;
        size_t items;
        bool scrolls;
    };
    // A count of 1000 is held to the ring's 300 items. Zero, negative and non-numeric counts each
    // make no items and no scroll bar.
    const Case cases[] = {{u"1000", 300, true}, {u"0", 0, false}, {u"-5", 0, false}, {u"many", 0, false}};
    for (const Case& c : cases)
    {
        list.panel.children.clear();
        list.panel.hasScrollBar = false;
        SetLineCount(c.lineCount);
        PrintLines(1, 350);
        Refresh();
        EXPECT_EQ(list.panel.children.size(), c.items) << krString(c.lineCount).ToUtf8();
        EXPECT_EQ(list.panel.hasScrollBar, c.scrolls);
        if (c.items == 300)
        {
            EXPECT_EQ(ShownTexts().back(), u"line 350");
            EXPECT_FLOAT_EQ(list.panel.scrollBar.scroll[1], list.panel.scrollBar.MaxScroll());
            // The last of 300 items starts at 299 * 16, so the scroll reaches at least that minus
            // the 40 visible.
            EXPECT_GE(list.panel.scrollBar.scroll[1], 299.0f * 16.0f - 40.0f);
        }
    }
}

TEST_F(ConsoleLineListTest, ATemplateThatGivesNoItemIsNotAskedAgain)
{
    SetLineCount(u"4");
    files.limit = 2;
    PrintLines(1, 4);
    Refresh();
    Refresh();
    // Traced: reads 1 and 2 make two items, read 3 gets an empty file and makes none. The second
    // refresh asks for no more, which gives 3 reads.
    EXPECT_EQ(files.reads, 3);
    EXPECT_EQ(ShownTexts(), (Texts{u"line 1", u"line 2"}));

    // No template at all: nothing is made and nothing hangs.
    krGameMenuItem bare;
    // An item with no properties names no template; two calls make nothing and return.
    UpdateItems(lines, bare);
    UpdateItems(lines, bare);
    EXPECT_TRUE(bare.children.empty());
}

TEST_F(ConsoleLineListTest, LinesKeepTheirCodesAndArriveOnlyUpToTheSinkLevel)
{
    SetLineCount(u"2");
    // At level 1, the print at level 2 is dropped. Codes such as ^1 and ^^ are kept unchanged in
    // the stored text.
    hub.SetLevel(1);
    hub.Print(1, krString(u"^1failed"));
    hub.Print(2, krString(u"missing"));
    hub.Print(0, krString(u"^^ok"));
    Refresh();
    EXPECT_EQ(ShownTexts(), (Texts{u"^1failed", u"^^ok"}));
}

TEST_F(ConsoleLineListTest, LinesFromOtherThreadsWhileTheItemsRefresh)
{
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 2000;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> printers;
    for (int t = 0; t < kThreads; ++t)
        printers.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kLinesEach; ++i)
                    hub.Print(0, krString::Format(u"thread %d line %d", t, i));
                --running;
            });
    // Refreshes run over and over while four threads print. After the join, one last refresh shows
    // the 300 newest lines, every one from a thread.
    while (running > 0)
        Refresh();
    for (std::thread& printer : printers)
        printer.join();
    Refresh();

    const Texts texts = ShownTexts();
    ASSERT_EQ(texts.size(), 300u);
    for (const std::u16string& text : texts)
        EXPECT_EQ(text.rfind(u"thread ", 0), 0u) << krString(text).ToUtf8();
}

TEST(ConsoleLineList, LeavesTheHubWhenDestroyed)
{
    krConsoleHub hub;
    auto lines = std::make_unique<krConsoleLines>(&hub);
    lines.reset();
    // After the sink is destroyed, this print must not touch it, and its menu function
    // registration is gone.
    hub.Print(0, krString(u"after"));
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleLines")), nullptr);
}

} // namespace
