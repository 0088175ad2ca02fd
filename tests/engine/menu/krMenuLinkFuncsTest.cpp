/*
 * Tests the menu link functions (push, pop, stack swap, clear and select-pop) by sending them menu
 * messages with property records built in the test. The fixture registers its push and pop
 * instances under the names menu files use, writes small dialog files into the harness and opens
 * Root.krMenu, so every fixture test starts with one dialog on the stack. The fixture's destructor
 * undoes the registrations, the global menu source, the forced menu and the queued popups, so no
 * test sees another's state. Send builds one call record from attribute pairs and a stack pointer.
 * The last two tests work on bare stacks of counting entries without the harness.
 */
#include "engine/menu/krMenuLinkFuncs.h"

#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuStack.h"
#include "engine/menu/krPendingPopups.h"
#include "tests/engine/menu/krMenuHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace linkfuncstest
{

using Attribute = std::pair<const char16_t*, const char16_t*>;

// The menu the global menu source hands out; null until the ForceMenu test sets it, and reset by
// the fixture's destructor.
krMenu* forcedMenu = nullptr;
// A plain function, so it can be handed to SetGlobalMenuSource; it reads forcedMenu at each call
// rather than when it is installed.
krMenu* ForcedMenu()
{
    return forcedMenu;
}

// The five functions under their class names, as menu files name them, over
// menus the test writes.
class LinkFuncsTest : public ::testing::Test
{
protected:
    LinkFuncsTest()
    {
        // Registered under the class name so that a Func="krPushLinkFunc" attribute in a menu file
        // reaches this very instance, as the button test needs.
        RegisterMenuFuncAs(&push, krString(u"krPushLinkFunc"));
        RegisterMenuFuncAs(&pop, krString(u"krPopLinkFunc"));
        // A dialog learns its file name with its first property.
        for (const char16_t* name : {u"Root.krMenu", u"Pop.krMenu", u"Confirm.krMenu", u"Third.krMenu"})
            harness.Put(name, "<krDialog><Pos x=\"0\" y=\"0\"/></krDialog>");
        // Over.krMenu is the only dialog with Overlapping, which the fade test relies on to
        // deactivate what lies below it.
        harness.Put(u"Over.krMenu", "<krDialog><Overlapping/></krDialog>");
        // After this the stack holds the root dialog alone, so the stack sizes in the tests count
        // it as entry 0.
        harness.Open(u"Root.krMenu");
    }
    // Every global the tests touch is restored here, because registrations, the menu source and
    // the popup list outlive the fixture.
    ~LinkFuncsTest() override
    {
        UnregisterMenuFuncByName(krString(u"krPushLinkFunc"));
        UnregisterMenuFuncByName(krString(u"krPopLinkFunc"));
        SetGlobalMenuSource(nullptr);
        forcedMenu = nullptr;
        // Queued popups are global; a test that leaves one queued would otherwise have it opened
        // by the next test's push.
        ClearPendingPopups();
    }

    krMenuElementStack& Stack() { return harness.menu->stack; }

    // M picks the message (clicked, activate and so on). A fresh record is built per call, and the
    // stack pointer may be any stack, which the ForceMenu test uses to show where an action really
    // lands.
    template <class M>
    void Send(krMessageReceiver& function, std::initializer_list<Attribute> attributes,
              krMenuElementStack* stack)
    {
        krMenuCallData record;
        for (const auto& [name, value] : attributes)
            record.properties.Set(krString(name), krString(value));
        record.stack = stack;
        krSendMessage<M>(function, record);
    }
    void Push(std::initializer_list<Attribute> attributes)
    {
        // Always a click, and always on the harness menu's own stack.
        Send<krMenuClicked>(push, attributes, &Stack());
    }

    // Casts without a check, so entry i must exist and be a krDialog. The stored name carries the
    // "Menu\\" folder, as the expectations show.
    std::u16string FileOf(size_t i)
    {
        return std::u16string(static_cast<krDialog*>(Stack()[i])->fileName.View());
    }

    MenuHarness harness;
    krPushLinkFunc push;
    krPopLinkFunc pop;
};

TEST_F(LinkFuncsTest, CachedMenusMoveToTheTopAndUncachedOnesAreNewAndGoOnceOffTheStack)
{
    Push({{u"Link", u"Pop.krMenu"}});
    Push({{u"Link", u"Over.krMenu"}});
    // The stack is root, Pop, Over here, so entry 1 is the cached Pop dialog.
    krGameMenuItem* cached = Stack()[1];
    // Pop is cached, so this push moves the same object from entry 1 to the top instead of adding
    // one: the size stays 3.
    Push({{u"Link", u"Pop.krMenu"}});
    ASSERT_EQ(Stack().size(), 3u) << "each element once";
    EXPECT_EQ(Stack().back(), cached);
    EXPECT_EQ(harness.console.Count(u"Pop.krMenu"), 0) << "a link push says nothing";

    // NoCache builds a new dialog each time, even while one from the same file is on the stack, so
    // the next two pushes grow the stack to 5 with distinct objects.
    Push({{u"Link", u"Pop.krMenu"}, {u"NoCache", u"1"}});
    Push({{u"Link", u"Pop.krMenu"}, {u"NoCache", u"1"}});
    ASSERT_EQ(Stack().size(), 5u);
    EXPECT_NE(Stack()[3], cached);
    EXPECT_NE(Stack()[4], Stack()[3]);

    // An empty record: the pop takes the uncached Pop at the top, leaving 4 entries.
    Send<krMenuClicked>(pop, {}, &Stack());
    ASSERT_EQ(Stack().size(), 4u);
    EXPECT_EQ(harness.console.Count(u"Deleting Menu\\Pop.krMenu"), 0) << "kept through the frame";
    // The popped uncached dialog is deleted during the next frame, not by the pop itself; the
    // second frame shows the deletion happens once.
    harness.Frame(1.0f, 0, 0);
    EXPECT_EQ(harness.console.Count(u"Deleting Menu\\Pop.krMenu"), 1) << "the uncached one popped";
    harness.Frame(1.1f, 0, 0);
    EXPECT_EQ(harness.console.Count(u"Deleting Menu\\Pop.krMenu"), 1);
}

TEST_F(LinkFuncsTest, AnOverlappingDialogDeactivatesWhatIsShownAndTakesTheLinksFades)
{
    // FadeStart sets the new dialog's starting visibility, here 0.25.
    Push({{u"Link", u"Pop.krMenu"}, {u"FadeStart", u"0.25"}});
    krGameMenuItem* root = Stack()[0];
    krGameMenuItem* plain = Stack()[1];
    // Set by hand so that the deactivation by an overlapping dialog can be seen.
    root->active = plain->active = true;
    EXPECT_EQ(static_cast<krDialog*>(plain)->visibility, 0.25f);
    // Pop is already on top, so this push changes nothing below: the root stays active.
    Push({{u"Link", u"Pop.krMenu"}});
    EXPECT_TRUE(root->active) << "no overlapping dialog: nothing below hears";

    // The overlapping dialog deactivates both dialogs below it, and the unreadable FadeStart
    // "soon" gives visibility 0.
    Push({{u"Link", u"Over.krMenu"}, {u"FadeStart", u"soon"}});
    ASSERT_EQ(Stack().size(), 3u);
    EXPECT_FALSE(root->active);
    EXPECT_FALSE(plain->active);
    EXPECT_EQ(static_cast<krDialog*>(Stack()[2])->visibility, 0.0f) << "no number reads as 0";
}

// Each popup leaves the list before it opens, so one queued for its own menu ends.
TEST_F(LinkFuncsTest, WaitingPopupsOpenOnceRightAfterTheirMenuAndChain)
{
    // The chain: pushing Pop opens Confirm, Confirm opens Third, and Third's own entry is removed
    // before it opens, so Third appears once and the stack ends as root, Pop, Confirm, Third.
    AddPendingPopup(krString(u"Pop.krMenu"), krString(u"Confirm.krMenu"));
    AddPendingPopup(krString(u"Confirm.krMenu"), krString(u"Third.krMenu"));
    AddPendingPopup(krString(u"Third.krMenu"), krString(u"Third.krMenu"));
    // Queued for a menu that does not exist; the push of Missing below still opens it.
    AddPendingPopup(krString(u"Missing.krMenu"), krString(u"Pop.krMenu"));
    Push({{u"Link", u"Pop.krMenu"}, {u"NoCache", u"1"}});
    ASSERT_EQ(Stack().size(), 4u);
    EXPECT_EQ(FileOf(2), u"Menu\\Confirm.krMenu");
    EXPECT_EQ(FileOf(3), u"Menu\\Third.krMenu");
    EXPECT_EQ(harness.console.Count(u"Confirm.krMenu"), 1) << "a popup opens as pushmenu does";
    // Pop's popup was consumed by the first push, so this push adds only a new Pop: 5 entries, no
    // second Confirm.
    Push({{u"Link", u"Pop.krMenu"}});
    EXPECT_EQ(Stack().size(), 5u) << "consumed";

    Push({{u"Link", u"Missing.krMenu"}});
    EXPECT_EQ(Stack().size(), 5u) << "a cached Pop moved to the top";
    EXPECT_EQ(harness.console.Count(u"Missing.krMenu could not be found"), 1);
    EXPECT_TRUE(PendingPopupList().empty()) << "a missing menu's popup still opens";

    // With no Link attribute the push looks up the empty name and fails with the same message,
    // leaving the stack alone.
    Push({});
    EXPECT_EQ(harness.console.Count(u"could not be found"), 2) << "no Link: the empty name";
    EXPECT_EQ(Stack().size(), 5u);
}

TEST_F(LinkFuncsTest, ForceMenuActsOnTheGlobalMenuAndWithoutOneOnlySaysSo)
{
    // A stack that belongs to no menu, so any change to the harness stack below can only come from
    // ForceMenu redirecting to the global menu.
    krMenuElementStack elsewhere;
    const std::initializer_list<Attribute> forced = {{u"Link", u"Pop.krMenu"}, {u"ForceMenu", u"1"}};
    krStackSwapFunc swap;
    krClearStackFunc clear;
    // With no global menu source, each of the four functions only logs, so the message appears 4
    // times and the root stays alone.
    Send<krMenuClicked>(push, forced, &elsewhere);
    Send<krMenuClicked>(pop, forced, &Stack());
    Send<krMenuClicked>(swap, forced, &Stack());
    Send<krMenuClicked>(clear, forced, &Stack());
    EXPECT_EQ(harness.console.Count(u"Menu: ForceMenu without a global menu"), 4);
    EXPECT_EQ(Stack().size(), 1u);

    forcedMenu = harness.menu.get();
    // From here on ForceMenu resolves to the harness menu, so clicks sent with the bare stack
    // change the harness stack.
    SetGlobalMenuSource(&ForcedMenu);
    Send<krMenuClicked>(push, forced, &elsewhere);
    EXPECT_EQ(Stack().size(), 2u);
    // Activation uses the record's own stack even with ForceMenu; the bare stack has no menu, so
    // the push only logs.
    Send<krMenuActivate>(push, forced, &elsewhere);
    EXPECT_EQ(harness.console.Count(u"Menu: no menu to open Pop.krMenu on"), 1)
        << "activation takes the item's own stack whatever ForceMenu says";
    Send<krMenuClicked>(pop, forced, &elsewhere);
    EXPECT_EQ(Stack().size(), 1u);
    // A forced clear empties the harness stack, root included.
    Send<krMenuClicked>(clear, forced, &elsewhere);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(LinkFuncsTest, ALinkOnAButtonOpensItsMenuWhenClicked)
{
    harness.Put(
        u"Click.krMenu",
        "<krDialog><Size x=\"800\" y=\"600\"/><krPanel><Pos x=\"100\" y=\"100\"/><Size x=\"64\" y=\"32\"/>"
        "<Clicked Link=\"Pop.krMenu\" Func=\"krPushLinkFunc\"/></krPanel></krDialog>");
    harness.Open(u"Click.krMenu");
    // (110, 110) lies inside the panel's 64 x 32 box at (100, 100). The first frame only places
    // the cursor there; the second adds the held mouse button, which triggers the Clicked link.
    harness.Frame(1.0f, 110, 110);
    harness.Frame(1.1f, 110, 110, {kMouse0});
    ASSERT_EQ(Stack().size(), 2u);
    EXPECT_EQ(FileOf(1), u"Menu\\Pop.krMenu");
}

// Stack entries that count their deactivations.
class Entry : public krGameMenuItem
{
    KR_CLASS(Entry, krGameMenuItem)
public:
    // Binds krMenuDeactivate to OnDeactivate, so the count shows whether a function sent that
    // message to the entry.
    static void DeclareMessages(krMessageDeclarer<Entry>& messages)
    {
        messages.Handle<krMenuDeactivate, &Entry::OnDeactivate>();
    }
    // Counts only; the tests below expect it to stay 0, showing that swap, clear and select-pop
    // rearrange without notifying.
    void OnDeactivate(krMenuCallData&) override { ++deactivations; }
    int deactivations = 0;
};

TEST(krMenuLinkFuncs, SwapAndClearRearrangeSilently)
{
    Entry a, b, c;
    krStackSwapFunc swap;
    // Takes the stack by value and points the record at that copy, so each call starts from its
    // own three entries and returns the result.
    const auto Swapped = [&](krMenuElementStack stack, std::initializer_list<Attribute> attributes)
    {
        krMenuCallData record;
        for (const auto& [name, value] : attributes)
            record.properties.Set(krString(name), krString(value));
        record.stack = &stack;
        krSendMessage<krMenuActivate>(swap, record);
        return stack;
    };
    using S = krMenuElementStack;
    // With no attributes the top two trade places; one entry or none is left as it is.
    EXPECT_EQ(Swapped({&a, &b, &c}, {}), (S{&a, &c, &b}));
    EXPECT_EQ(Swapped({&a}, {}), (S{&a}));
    EXPECT_EQ(Swapped({}, {}), (S{}));
    // A negative CurIndex counts from the end: -3 on three entries names the first, which trades
    // places with the second.
    EXPECT_EQ(Swapped({&a, &b, &c}, {{u"CurIndex", u"-3"}}), (S{&b, &a, &c}));
    EXPECT_EQ(Swapped({&a, &b, &c}, {{u"CurIndex", u"0"}, {u"ToIndex", u"2"}}), (S{&c, &b, &a}));
    // An index past the end leaves the stack unchanged.
    EXPECT_EQ(Swapped({&a, &b, &c}, {{u"CurIndex", u"3"}}), (S{&a, &b, &c}));

    krClearStackFunc clear;
    krMenuElementStack stack{&a, &b, &c};
    krMenuCallData record;
    record.stack = &stack;
    // Clear empties the stack whatever message arrives, here a deactivate, and sends nothing to
    // the entries.
    krSendMessage<krMenuDeactivate>(clear, record);
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(a.deactivations + b.deactivations + c.deactivations, 0);

    // With no stack, clear and pop must return without acting; the test passes if these calls
    // complete.
    record.stack = nullptr;
    krSendMessage<krMenuClicked>(clear, record);
    krPopLinkFunc pop;
    krSendMessage<krMenuClicked>(pop, record);
}

TEST(krMenuLinkFuncs, SelectPopTakesTheNamedDialogsWhateverForceMenuSays)
{
    krDialog options, video;
    Entry button;
    options.fileName = krString(u"Menu\\Options.krMenu");
    video.fileName = krString(u"Menu\\OptionsVideo.krMenu");
    krMenuElementStack stack{&options, &button, &video};
    krSelectPopLinkFunc selectPop;
    krMenuCallData record;
    record.properties.Set(krString(u"Name"), krString(u"Options"));
    // ForceMenu is set but no global menu source is installed, yet the named stack is still
    // changed: select-pop ignores ForceMenu.
    record.properties.Set(krString(u"ForceMenu"), krString(u"1"));
    record.stack = &stack;
    krSendMessage<krMenuClicked>(selectPop, record);
    // Both dialogs go, because each file name, after the "Menu\\" folder, begins with "Options";
    // the button is neither a dialog nor notified.
    EXPECT_EQ(stack, (krMenuElementStack{&button}));
    EXPECT_EQ(button.deactivations, 0);
}

} // namespace linkfuncstest
