// A key-setup menu run frame by frame: a click on a key-setup item puts the
// binding on top of the menu, which keeps updating and drawing the dialog
// under it, until the next key pressed becomes the slot's key.
#include "engine/menu/krDialog.h"
#include "game/menus/krKeyControl.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/game/menus/krMenuTestInput.h"

#include <gtest/gtest.h>

namespace
{

// Counts the dialog's updates and drawings, as its Update and RenderSetup function.
class DialogFrames : public krMessageReceiver
{
    KR_CLASS(DialogFrames, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DialogFrames>& messages)
    {
        messages.Handle<krGameMenuUpdate, &DialogFrames::OnUpdate>();
        messages.Handle<krMenuBeginRender, &DialogFrames::OnRender>();
    }
    void OnUpdate() { ++updates; }
    void OnRender() { ++renders; }
    int updates = 0;
    int renders = 0;
};

class WatchedBinding : public krKeyControl
{
public:
    void OnGameMenuUpdate(krGameMenuUpdateData& record) override
    {
        ++updates;
        krKeyControl::OnGameMenuUpdate(record);
    }
    void OnGameMenuRender(krGameMenuRenderData& record) override
    {
        ++renders;
        krKeyControl::OnGameMenuRender(record);
    }
    int updates = 0;
    int renders = 0;
};

// The menu's drawing as it reaches the top of the stack: the test device
// gives the menu no target to draw into.
void DrawStack(krMenu& menu)
{
    krGameMenuRenderData record;
    record.stack = &menu.stack;
    krSendMessage<krGameMenuRender>(*menu.stack.back(), record);
}

TEST(KeySetupMenu, TheClickedBindingTakesTheMenusInputUntilAKeyIsPressed)
{
    SavedVariables saved;
    MenuHarness harness;
    DialogFrames frames;
    RegisterMenuFuncAs(&frames, krString(u"krTestDialogFrames"));
    WatchedBinding binding;
    RegisterMenuFuncAs(&binding, krString(u"TestKey[0]"));
    binding.slotNames = {krString(u"TestKey_0"), krString(u"TestKey_1"), krString(u"TestKey_2"),
                         krString(u"TestKey_3")};
    krVariables.Set(krString(u"InputDevice0"), krString(u"Keyboard"));
    krVariables.AddListener(krString(u"Keyboard_TestKey_1"), &binding, krString(u"KRK_A"));
    harness.Put(u"Keys.krMenu",
                "<krDialog><Size x=\"800\" y=\"600\"/><Update Func=\"krTestDialogFrames\"/>"
                "<RenderSetup Func=\"krTestDialogFrames\"/>"
                "<krPanel><Ref IntName=\"TestKey_1\"/><Pos x=\"100\" y=\"100\"/>"
                "<Size x=\"200\" y=\"30\"/><Clicked Func=\"TestKey[0]\"/></krPanel></krDialog>");
    krMenu& menu = harness.Open(u"Keys.krMenu");
    ASSERT_EQ(menu.stack.size(), 1u);
    const int32_t f1 = krInput::FindKeyCode(krString(u"KRK_F1")).value();

    harness.Frame(0.1f, 150, 110, {kMouse0});
    EXPECT_EQ(binding.capturingSlot, 1);
    ASSERT_EQ(menu.stack.size(), 2u) << "the binding on top";
    const int bindingUpdates = binding.updates;
    const int dialogUpdates = frames.updates;
    const int dialogRenders = frames.renders;
    for (float time : {0.2f, 0.3f})
    {
        harness.Frame(time, 150, 110);
        DrawStack(menu);
    }
    EXPECT_EQ(binding.updates, bindingUpdates + 2);
    EXPECT_EQ(binding.renders, 2);
    EXPECT_EQ(frames.updates, dialogUpdates + 2) << "passed on to the dialog";
    EXPECT_EQ(frames.renders, dialogRenders + 2);
    EXPECT_EQ(menu.stack.size(), 2u) << "no key yet";

    harness.Frame(0.4f, 150, 110, {f1});
    EXPECT_EQ(krVariables.Get(u"Keyboard_TestKey_1").GetValue().View(), u"KRK_F1");
    EXPECT_EQ(binding.codes[1], f1);
    EXPECT_EQ(binding.capturingSlot, -1) << "the slot shows its new key";
    ASSERT_EQ(menu.stack.size(), 1u);
    EXPECT_TRUE(menu.stack.back()->IsKindOf(krDialog::ClassId));
    harness.Frame(0.5f, 150, 110);
    EXPECT_EQ(binding.updates, bindingUpdates + 2) << "off the stack";
    EXPECT_EQ(frames.updates, dialogUpdates + 4);

    UnregisterMenuFuncByName(krString(u"TestKey[0]"));
    UnregisterMenuFuncByName(krString(u"krTestDialogFrames"));
}

} // namespace
