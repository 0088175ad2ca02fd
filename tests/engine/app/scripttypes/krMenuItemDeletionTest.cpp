// Items that a click's script deletes while a panel passes the click to its
// children: nothing deleted is touched again (the sanitizer build would stop
// on it), and what was deleted is gone once the walk ends.
#include "engine/menu/krClickFuncs.h"
#include "engine/menu/krRetiredMenuItems.h"
#include "tests/engine/app/scripttypes/krMenuItemScriptTestFixture.h"

namespace
{

// Runs its line whenever it is clicked, and notes how many items wait then.
class DeletingScriptOnClick : public krMessageReceiver
{
    KR_CLASS(DeletingScriptOnClick, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DeletingScriptOnClick>& messages)
    {
        messages.Handle<krMenuClicked, &DeletingScriptOnClick::OnClicked>();
    }
    void OnClicked(const krMenuCallData&)
    {
        host->RunUtf8(0, line);
        waiting.push_back(RetiredMenuItemCount());
    }

    krLuaHost* host = nullptr;
    const char* line = "";
    std::vector<size_t> waiting;
};

class MenuItemDeletionTest : public MenuItemScriptTest
{
protected:
    struct Outcome
    {
        std::vector<size_t> waiting;      // after each click
        std::vector<std::u16string> left; // the box's named children afterwards
        bool boxLeft = false;
    };

    // Each of the box's children (Deep, Plain, Twin) runs the line when
    // clicked; the click function passes a click on the box to them.
    Outcome ClickBoxRunning(const char* line)
    {
        DeletingScriptOnClick script;
        script.host = &host;
        script.line = line;
        auto& box = Item<krPanel>(u"Box");
        const krHandle held = box.GetHandle();
        for (const auto& child : box.children)
            static_cast<krButton&>(*child).clickedFuncs.push_back({&script, 0, {}});

        krPanelClick click;
        krMenuCallData record;
        record.item = &box;
        krSendMessage<krMenuClicked>(click, record);

        EXPECT_EQ(RetiredMenuItemCount(), 0u) << "all deleted as the walk ended";
        EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Deep")), nullptr);
        Outcome outcome;
        outcome.waiting = script.waiting;
        outcome.boxLeft = krGameMenuItem::FromHandle(held) != nullptr;
        if (outcome.boxLeft)
        {
            outcome.left = Names(box.children);
            std::erase(outcome.left, u"");
        }
        return outcome;
    }
};

using WaitingCounts = std::vector<size_t>;
using NameList = std::vector<std::u16string>;

TEST_F(MenuItemDeletionTest, AClickDeletingTheClickedItem)
{
    const Outcome outcome = ClickBoxRunning("getmenuitem('Box'):delitem(0)");
    // Deep goes, Twin moves up to the second place and takes Plain with it.
    EXPECT_EQ(outcome.waiting, (WaitingCounts{1, 2}));
    EXPECT_EQ(outcome.left, (NameList{u"Twin"}));
}

TEST_F(MenuItemDeletionTest, AClickEmptyingThePanel)
{
    const Outcome outcome = ClickBoxRunning("getmenuitem('Box'):setitemcount(0, '')");
    EXPECT_EQ(outcome.waiting, (WaitingCounts{3}));
    EXPECT_TRUE(outcome.boxLeft && outcome.left.empty());
}

TEST_F(MenuItemDeletionTest, AClickDeletingThePanelPassingItOn)
{
    const Outcome outcome = ClickBoxRunning("root:delitem(getmenuitem('Box'))");
    // The deleted panel still passes the click on; the box is no child of the root any more.
    EXPECT_EQ(outcome.waiting, (WaitingCounts{1, 1, 1}));
    EXPECT_FALSE(outcome.boxLeft);
}

TEST_F(MenuItemDeletionTest, AClickReplacingThePanelsItems)
{
    const Outcome outcome =
        ClickBoxRunning("getmenuitem('Box'):clear() getmenuitem('Box'):additem('Row.krMenu')");
    EXPECT_EQ(outcome.waiting, (WaitingCounts{3}));
    EXPECT_TRUE(outcome.boxLeft && outcome.left.empty());
}

TEST_F(MenuItemDeletionTest, OutsideAWalkItemsGoAtOnce)
{
    Run("getmenuitem('Box'):delitem(0)");
    EXPECT_EQ(RetiredMenuItemCount(), 0u);
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Deep")), nullptr);
    {
        const krMenuItemWalk walk;
        Run("getmenuitem('Box'):delitem(0)");
        EXPECT_EQ(RetiredMenuItemCount(), 1u);
        {
            const krMenuItemWalk inner;
        }
        EXPECT_EQ(RetiredMenuItemCount(), 1u) << "only the outermost walk's end deletes";
    }
    EXPECT_EQ(RetiredMenuItemCount(), 0u);
}

} // namespace
