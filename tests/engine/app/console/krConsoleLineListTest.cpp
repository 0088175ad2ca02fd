#include "engine/app/console/krConsoleLineList.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krTextButton.h"
#include "tests/support/krStandInRecorders.h"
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
        Put(u"Menu\\TestConsoleLine.krMenu", "<krTextButton><Pos x=\"1\" y=\"2\"/></krTextButton>");
    }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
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
        item = AppendMenuItem(panel.children, &panel, std::make_unique<krGameMenuItem>());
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

    void Refresh() { UpdateItems(lines, *item, properties); }
    static void UpdateItems(krConsoleLines& function, krGameMenuItem& item,
                            const krPropertyTable& properties = krPropertyTable())
    {
        krMenuItemUpdateItemsData update;
        update.properties = properties;
        update.item = &item;
        update.list = &item.children;
        krSendMessage<krMenuItemUpdateItems>(function, update);
    }

    Texts ShownTexts() const
    {
        Texts texts;
        for (const auto& child : item->children)
            texts.emplace_back(static_cast<const krTextButton&>(*child).GetShownText().View());
        return texts;
    }

    ConsoleLineTemplateFS files;
    krPropertyTable properties;
    krConsoleHub hub;
    krConsoleLines lines{&hub};
    krPanel panel;
    PanelScrollRecorder scrolls;
    krGameMenuItem* item = nullptr;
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
    for (size_t k = 0; k < item->children.size(); ++k)
    {
        EXPECT_FLOAT_EQ(item->children[k]->x, 1.0f + 0.5f * float(k));
        EXPECT_FLOAT_EQ(item->children[k]->y, 2.0f + 16.0f * float(k));
        EXPECT_EQ(item->children[k]->parent, item);
    }
    PanelScrollRecorder::Panel scroll = scrolls.Of(panel);
    EXPECT_EQ(scroll.extentUpdates, 1);
    EXPECT_FLOAT_EQ(scroll.position, 1.0f);

    // Later refreshes only copy texts: nothing is made and the panel stays where it is.
    PrintLines(4, 5);
    Refresh();
    EXPECT_EQ(ShownTexts(), (Texts{u"line 1", u"line 2", u"line 3", u"line 4", u"line 5"}));
    EXPECT_EQ(files.reads, 5);
    scroll = scrolls.Of(panel);
    EXPECT_EQ(scroll.extentUpdates, 1);
    EXPECT_EQ(scroll.positionChanges, 1);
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
    item->children.clear();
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
        int32_t scrolls;
    };
    const Case cases[] = {{u"1000", 300, 1}, {u"0", 0, 0}, {u"-5", 0, 0}, {u"many", 0, 0}};
    for (const Case& c : cases)
    {
        krPanel fresh;
        item = AppendMenuItem(fresh.children, &fresh, std::make_unique<krGameMenuItem>());
        SetLineCount(c.lineCount);
        PrintLines(1, 350);
        Refresh();
        EXPECT_EQ(item->children.size(), c.items) << krString(c.lineCount).ToUtf8();
        EXPECT_EQ(scrolls.Of(fresh).extentUpdates, c.scrolls);
        if (c.items == 300)
        {
            EXPECT_EQ(ShownTexts().back(), u"line 350");
        }
        item = nullptr;
    }
}

TEST_F(ConsoleLineListTest, ATemplateThatGivesNoItemIsNotAskedAgain)
{
    SetLineCount(u"4");
    files.limit = 2;
    PrintLines(1, 4);
    Refresh();
    Refresh();
    EXPECT_EQ(files.reads, 3);
    EXPECT_EQ(ShownTexts(), (Texts{u"line 1", u"line 2"}));

    // No template at all: nothing is made and nothing hangs.
    krGameMenuItem bare;
    UpdateItems(lines, bare);
    UpdateItems(lines, bare);
    EXPECT_TRUE(bare.children.empty());
}

TEST_F(ConsoleLineListTest, LinesKeepTheirCodesAndArriveOnlyUpToTheSinkLevel)
{
    SetLineCount(u"2");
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
    hub.Print(0, krString(u"after"));
    EXPECT_EQ(FindMenuFunc(ComputeClassId("krConsoleLines")), nullptr);
}

} // namespace
