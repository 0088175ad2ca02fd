/*
 * Tests the two stack helpers on hand-built stacks, without a menu. PopMenuTop is expected to take
 * every entry that is not exactly a krDialog, notifying each with a deactivate record naming
 * itself, then to take and deactivate the top dialog. PopMenuByName is expected to drop plain
 * dialogs whose file name, after the folder, begins with the given name in any letter case,
 * without notifying anyone. Button counts deactivations and keeps the item from the record;
 * OwnDialog shows that a subclass of krDialog is not counted as one.
 */
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenuStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkstacktest
{

// A stack entry that is no dialog and counts its deactivations.
class Button : public krGameMenuItem
{
    KR_CLASS(Button, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<Button>& messages)
    {
        messages.Handle<krMenuDeactivate, &Button::OnDeactivate>();
    }
    void OnDeactivate(krMenuCallData& record) override
    {
        ++deactivations;
        // Kept so the test can check that the record names the entry being deactivated.
        seenItem = record.item;
    }
    int deactivations = 0;
    krGameMenuItem* seenItem = nullptr;
};

// A class derived from the dialog does not count as one.
class OwnDialog : public krDialog
{
    KR_CLASS(OwnDialog, krDialog)
};

TEST(krMenuLinkStack, PopTakesEveryEntryThatIsNoDialogAndThenTheTop)
{
    krDialog a;
    Button b;
    krDialog c;
    a.active = c.active = true;
    krMenuElementStack stack{&a, &b, &c};
    // b is not a dialog and goes first with one deactivation; then c, the top dialog, goes and is
    // deactivated, leaving a untouched.
    PopMenuTop(stack);
    EXPECT_EQ(stack, (krMenuElementStack{&a}));
    EXPECT_EQ(b.deactivations, 1);
    EXPECT_EQ(b.seenItem, &b);
    EXPECT_FALSE(c.active);
    EXPECT_TRUE(a.active) << "the new top hears nothing";

    OwnDialog own;
    stack = {&own, &a};
    // own is not counted as a dialog, so it is taken before a is popped as the top dialog; a
    // second pop on the empty stack does nothing.
    PopMenuTop(stack);
    EXPECT_TRUE(stack.empty()) << "a derived dialog is taken as no dialog";
    PopMenuTop(stack);
    EXPECT_TRUE(stack.empty());
}

TEST(krMenuLinkStack, DialogsAreRemovedByTheirFilesPrefixSilently)
{
    krDialog options;
    krDialog video;
    krDialog other;
    OwnDialog own;
    Button button;
    options.fileName = krString(u"Menu\\Options.krMenu");
    video.fileName = krString(u"menu\\OPTIONSVideo.krMenu");
    other.fileName = krString(u"Menu\\Main.krMenu");
    own.fileName = krString(u"Menu\\Options.krMenu");
    options.active = true;
    krMenuElementStack stack{&options, &button, &video, &other, &own};
    // "Options" matches "Menu\\Options.krMenu" and "menu\\OPTIONSVideo.krMenu" regardless of case;
    // Main is another name and own is not a plain dialog, so those stay, in order.
    PopMenuByName(stack, krString(u"Options"));
    EXPECT_EQ(stack, (krMenuElementStack{&button, &other, &own}));
    EXPECT_EQ(button.deactivations, 0);
    EXPECT_TRUE(options.active);
}

} // namespace linkstacktest
