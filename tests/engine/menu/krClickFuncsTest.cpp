/*
 * Tests krPanelClick, which clicks a panel's child items, and krAutoClick, which clicks its own
 * item during updates. The fixture registers both instances under the names the menu files use and
 * unregisters them afterwards, so Func attributes in the test menus resolve to these members. Each
 * panel made by Child carries a Clicked link to the recorder named after the panel, so Clicks
 * reports a click on A as "A:A".
 */
#include "engine/menu/krClickFuncs.h"

#include "engine/menu/krPanel.h"
#include "tests/engine/menu/krMenuHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clickfuncstest
{

std::string Child(const char* name, const std::string& inside)
{
    // A 10 by 10 panel named name, with inside placed before a Clicked link whose Name is the
    // panel's name.
    return std::string("<krPanel><Ref IntName=\"") + name + "\"/><Size x=\"10\" y=\"10\"/>" + inside +
           "<Clicked Name=\"" + name + "\" Func=\"krTestRecorder\"/></krPanel>";
}

class ClickFuncsTest : public ::testing::Test
{
protected:
    ClickFuncsTest()
    {
        RegisterMenuFuncAs(&panelClick, krString(u"krPanelClick"));
        RegisterMenuFuncAs(&autoClick, krString(u"krAutoClick"));
    }
    ~ClickFuncsTest() override
    {
        // Unregistered by name so later tests cannot reach functions that point into this
        // destroyed fixture.
        UnregisterMenuFuncByName(krString(u"krPanelClick"));
        UnregisterMenuFuncByName(krString(u"krAutoClick"));
    }

    // The names of the Clicked links heard, in order, with the item's name.
    std::vector<std::u16string> Clicks()
    {
        std::vector<std::u16string> clicks;
        for (const MenuHeard& heard : recorder.Take())
            if (heard.message == u"Clicked") clicks.push_back(heard.item + u":" + heard.name);
        return clicks;
    }

    MenuHarness harness;
    MenuRecorder recorder;
    krPanelClick panelClick;
    krAutoClick autoClick;
};

using Clicked = std::vector<std::u16string>;

TEST_F(ClickFuncsTest, APanelClickReachesItsEnabledChildrenInOrder)
{
    harness.Put(u"Box.krMenu",
                "<krDialog><krPanel><Ref IntName=\"Box\"/><Clicked Func=\"krPanelClick\"/>" + Child("A", "") +
                    Child("B", "<Enabled Name=\"off\" Func=\"krTestRecorder\"/>") + Child("C", "") +
                    "</krPanel><krPanel><Ref IntName=\"Empty\"/>"
                    "<Clicked Func=\"krPanelClick\"/></krPanel></krDialog>");
    harness.Open(u"Box.krMenu");
    // B's Enabled link answers false, so clicking Box reaches only A and C, in written order.
    recorder.enabledByName[u"off"] = false;
    krMenuCallData click;
    click.stack = &harness.menu->stack;
    krSendMessage<krMenuClicked>(harness.Find(u"Box"), click);
    EXPECT_EQ(Clicks(), (Clicked{u"A:A", u"C:C"}));
    krSendMessage<krMenuClicked>(harness.Find(u"Empty"), click);
    EXPECT_EQ(Clicks(), Clicked{});

    // An item that is no panel has no children to click.
    krGameMenuItem plain;
    // Sent straight to the function with an item that is a plain krGameMenuItem.
    click.item = &plain;
    krSendMessage<krMenuClicked>(panelClick, click);
    EXPECT_EQ(Clicks(), Clicked{});
}

TEST_F(ClickFuncsTest, AnAutoClickClicksItsItemInEveryUpdateItsConditionHolds)
{
    const auto update = [](const char* attributes)
    { return std::string("<Update ") + attributes + " Func=\"krAutoClick\"/>"; };
    harness.Put(u"Auto.krMenu",
                "<krDialog>" + Child("Always", update("")) +
                    Child("Off", update("Name=\"no\" Enabled=\"krTestRecorder\"")) +
                    Child("NotOff", update("Name=\"no\" Enabled=\"krTestRecorder\" Not=\"1\"")) +
                    Child("NotAlone", update("Not=\"1\"")) +
                    Child("Through", update("Name=\"via\" Clicked=\"krTestRecorder\"")) +
                    Child("Nobody", update("Name=\"none\" Clicked=\"krNoSuchFunc\"")) + "</krDialog>");
    harness.Open(u"Auto.krMenu");
    // "no" answers false. Off is not clicked and NotOff is, because Not inverts the answer.
    // NotAlone has Not with no Enabled function and is still clicked.
    recorder.enabledByName[u"no"] = false;
    // The function named by Clicked first, with the link's properties; then the item's own list.
    const Clicked each{u"Always:Always", u"NotOff:NotOff",   u"NotAlone:NotAlone",
                       u"Through:via",   u"Through:Through", u"Nobody:Nobody"};
    // Both frames give the same list, so the click repeats in every update. Nobody names a
    // function that does not exist and still runs its own list.
    for (int frame = 0; frame < 2; ++frame)
    {
        harness.Frame(1.0f + float(frame), 500, 500);
        EXPECT_EQ(Clicks(), each) << frame;
    }
}

} // namespace clickfuncstest
