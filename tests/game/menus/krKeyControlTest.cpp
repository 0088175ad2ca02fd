// Key bindings: the four queries over the device, slots following their
// variables, the key-setup menu operations and the program's binding table
// tied to the players' devices.
#include "game/menus/krKeyControl.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFunc.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyBindingTable.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krMenuTestVideo.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace
{

using Codes = std::array<int32_t, 4>;

TEST(krKeyControl, QueriesReadTheBoundSlotsOfTheDevice)
{
    // input answers the bindings' queries: values gives a code's analog value, and pressed and
    // released list the codes that changed this frame.
    MenuTestInput input;
    krKeyControl binding;
    // A new binding has no slot bound, so every query answers false or 0.
    EXPECT_FALSE(binding.IsDown());
    EXPECT_FALSE(binding.WasPressed());
    EXPECT_FALSE(binding.WasReleased());
    EXPECT_EQ(binding.GetValue(), 0.0f);

    binding.codes = {-1, -1, 57, -1};
    input.values[57] = 0.5f;
    // Down is decided on the value: 0.5 counts as down, while the 0.25 below does not.
    EXPECT_TRUE(binding.IsDown());
    EXPECT_EQ(binding.GetValue(), 0.5f);
    input.values[57] = 0.25f;
    input.values[-1] = 1.0f; // an unbound slot never asks the device
    EXPECT_FALSE(binding.IsDown());
    EXPECT_EQ(binding.GetValue(), 0.25f);

    binding.codes = {3, -1, 57, 9};
    input.values[9] = 0.75f;
    // Slot 0's code 3 has no value and reads 0, slot 2 reads 0.25 and slot 3 reads 0.75; the
    // largest is the result.
    EXPECT_EQ(binding.GetValue(), 0.75f) << "the largest of the four";
    SetMenuKeyControlClass(krKeyControl::ClassId); // as registering the bindings does
    // The cast returns the same object, so the menu reads the same four slots as the game.
    const krMenuKeyControl* key = AsMenuKeyControl(&binding);
    ASSERT_EQ(key, &binding) << "a menu's shortcut takes it as a key";
    EXPECT_FALSE(key->WasPressedThisFrame());
    // Pressed and released are matched against any bound slot: 9 is slot 3's code and 3 is slot
    // 0's.
    input.pressed = {9};
    input.released = {3};
    EXPECT_TRUE(binding.WasPressed());
    EXPECT_TRUE(binding.WasReleased());
    EXPECT_TRUE(key->WasPressedThisFrame());
}

TEST(krKeyControl, AVariableSetsTheSlotItsNameEndsIn)
{
    const int32_t f1 = krInput::FindKeyCode(krString(u"KRK_F1")).value();
    struct Case
    {
        const char16_t* text;
        int32_t code;
    };
    // "0" and negative numbers leave the slot unbound at -1, key names match in any letter case,
    // and spaces before a number are skipped.
    const Case cases[] = {
        {u"", -1},       {u"Nothing", -1}, {u"0", -1},      {u"57", 57},   {u"-5", -1},
        {u"krk_f1", f1}, {u"KRK_F1", f1},  {u"Krk_F1", f1}, {u"  12", 12},
    };
    for (const Case& c : cases)
    {
        krKeyControl binding;
        // Slots pre-filled with 7 show that only slot 2 is written; the prefix before the slot's
        // name plays no part.
        binding.codes = {7, 7, 7, 7};
        binding.OnPropertyChanged(krString(u"AnyPrefix_ForwardKey_2"), krString(c.text));
        EXPECT_EQ(binding.codes, (Codes{7, 7, c.code, 7})) << krString(c.text).ToUtf8();
    }

    // A number past 32 bits reads as whatever the number parser makes of it,
    // and the device answers such a code with nothing.
    MenuTestInput input;
    krKeyControl huge;
    huge.OnPropertyChanged(krString(u"Keyboard_ForwardKey_0"), krString(u"99999999999"));
    EXPECT_EQ(huge.GetValue(), 0.0f);
    EXPECT_FALSE(huge.IsDown());

    krKeyControl noDigit;
    // A name with no slot digit, or with a digit past 3, sets no slot.
    noDigit.OnPropertyChanged(krString(u"Keyboard_ForwardKey"), krString(u"57"));
    noDigit.OnPropertyChanged(krString(u"Keyboard_ForwardKey_9"), krString(u"57"));
    EXPECT_EQ(noDigit.codes, (Codes{-1, -1, -1, -1}));
}

TEST(krKeyControl, ABindingGoneIsNoLongerToldOfItsVariables)
{
    SavedVariables saved;
    const krString name(u"Keyboard_TestKey_1");
    {
        krKeyControl binding;
        // AddListener hands the default 57 to the binding at once, which fills slot 1.
        krVariables.AddListener(name, &binding, krString(u"57"));
        EXPECT_EQ(binding.codes[1], 57);
        EXPECT_EQ(krVariables.GetByName(name).GetListeners().size(), 1u);
    }
    // The destructor took the binding off the variable's listeners, so the Set after it reaches no
    // listener.
    EXPECT_TRUE(krVariables.GetByName(name).GetListeners().empty());
    krVariables.Set(name, krString(u"58"));
}

// A menu item with a given int name that sends a binding the two messages a key-setup line gets;
// each send is expected to be handled exactly once.
struct KeySetupItem
{
    explicit KeySetupItem(const char16_t* name) { item.RegisterIntName(krString(name)); }
    krString Text(krKeyControl& binding)
    {
        krMenuTextData text;
        text.item = &item;
        // The preset text is what shows when the binding leaves the text alone.
        text.text = krString(u"as the menu set it");
        EXPECT_EQ(krSendMessage<krMenuText>(binding, text), 1);
        return text.text;
    }
    void Click(krKeyControl& binding, krMenuElementStack* stack = nullptr)
    {
        krMenuClickedData click;
        click.item = &item;
        click.stack = stack;
        EXPECT_EQ(krSendMessage<krMenuClicked>(binding, click), 1);
    }
    krGameMenuItem item;
};

TEST(krKeyControl, KeySetupItemsShowTheirSlotsKeyExceptWhileItIsCaptured)
{
    MenuTestInput input;
    krKeyControl binding;
    binding.codes = {-1, 30, -1, -1};
    KeySetupItem first(u"ForwardKey_1");
    KeySetupItem unbound(u"ForwardKey_0");
    // Slot 1 holds code 30 and shows its key name; an unbound slot shows "Empty".
    EXPECT_EQ(first.Text(binding).View(), u"Key30");
    EXPECT_EQ(unbound.Text(binding).View(), u"Empty");

    krGameMenuItem dialog;
    krMenuElementStack stack{&dialog};
    // Clicking a slot's item starts capturing that slot and pushes one element onto the stack
    // above the dialog.
    first.Click(binding, &stack);
    EXPECT_EQ(binding.capturingSlot, 1);
    // While the slot is captured, its own text is left as the menu set it; other slots still show
    // theirs.
    EXPECT_EQ(first.Text(binding).View(), u"as the menu set it");
    EXPECT_EQ(unbound.Text(binding).View(), u"Empty");
    first.Click(binding, &stack);
    EXPECT_EQ(stack.size(), 2u) << "on top once";

    // A slot past 3, a slot that is not a digit, or an empty name is not a key-setup item: the
    // text is untouched, the capture does not change and nothing is pushed.
    for (const char16_t* name : {u"ForwardKey_9", u"ForwardKey_x", u""})
    {
        KeySetupItem outside(name);
        EXPECT_EQ(outside.Text(binding).View(), u"as the menu set it");
        krMenuElementStack untouched{&dialog};
        outside.Click(binding, &untouched);
        EXPECT_EQ(binding.capturingSlot, 1);
        EXPECT_EQ(untouched.size(), 1u);
    }
}

TEST(krKeyBindingTable, HoldsEveryBindingUnderItsMenuNameWithItsSlotNames)
{
    // Registration returns 308; the bindings that have a first slot name are the table's entries,
    // 188 of them.
    EXPECT_EQ(RegisterKeyBindings(), 308);
    std::set<const krKeyControl*> table;
    for (krKeyControl* binding : AllKeyControls())
        if (!binding->slotNames[0].IsEmpty()) table.insert(binding);
    EXPECT_EQ(table.size(), size_t(kKeyBindingCount));
    EXPECT_EQ(kKeyBindingCount, 188);

    struct Named
    {
        const char16_t* menuName;
        const krKeyControl& binding;
        const char16_t* slot3;
        int32_t player;
    };
    // Menu names carry the player and, for groups, the group index in brackets, while slot names
    // drop the player: ForwardKey[2] names slot 3 ForwardKey_3, and GearKeys[3][0] keeps its group
    // as GearKeys[3]_3. Menu keys belong to player 0.
    const Named named[] = {
        {u"ForwardKey[2]", ActionKey(krKeyAction::ForwardKey, 2), u"ForwardKey_3", 2},
        {u"RamKeyLeft[0]", ActionKey(krKeyAction::RamKeyLeft, 0), u"RamKeyLeft_3", 0},
        {u"WalkKey[3]", ActionKey(krKeyAction::WalkKey, 3), u"WalkKey_3", 3},
        {u"GearKeys[3][0]", GroupKey(krKeyGroup::GearKeys, 3, 0), u"GearKeys[3]_3", 0},
        {u"CharacterKeys[1][2]", GroupKey(krKeyGroup::CharacterKeys, 1, 2), u"CharacterKeys[1]_3", 2},
        {u"FireKeys[2][1]", GroupKey(krKeyGroup::FireKeys, 2, 1), u"FireKeys[2]_3", 1},
        {u"MenuKeys[17]", MenuKey(17), u"MenuKeys[17]_3", 0},
    };
    for (const Named& n : named)
    {
        EXPECT_EQ(FindMenuFuncByName(krString(n.menuName)), &n.binding) << krString(n.menuName).ToUtf8();
        EXPECT_EQ(krKeyBinding::Find(krString(n.menuName)), &n.binding);
        EXPECT_EQ(n.binding.slotNames[3].View(), n.slot3);
        EXPECT_EQ(n.binding.playerIndex, n.player);
    }
    EXPECT_EQ(RegisterKeyBindings(), 308) << "again: the same objects stay registered";
    // After the second registration the name still finds the same object, so references taken
    // earlier still point at the registered binding.
    EXPECT_EQ(FindMenuFuncByName(krString(u"ForwardKey[2]")), &ActionKey(krKeyAction::ForwardKey, 2));
    EXPECT_EQ(AsMenuKeyControl(FindMenuFuncByName(krString(u"ForwardKey[2]"))),
              &ActionKey(krKeyAction::ForwardKey, 2))
        << "a menu's shortcut takes a registered binding as a key";
}

// Builds a device variable's name from the device, an underscore and the binding's slot name;
// Keyboard with ForwardKey's slot 0 gives Keyboard_ForwardKey_0.
krString DeviceVariable(const char16_t* device, const krKeyControl& binding, int slot)
{
    return krString::Format(u"%ls_%ls", device, binding.slotNames[size_t(slot)]);
}

TEST(krInputDevice, EachPlayersDeviceTiesThatPlayersBindingsToItsVariables)
{
    SavedVariables saved;
    MenuTestVideo video;
    RegisterKeyBindings();
    krKeyControl& forward0 = ActionKey(krKeyAction::ForwardKey, 0);
    krKeyControl& forward1 = ActionKey(krKeyAction::ForwardKey, 1);
    krKeyControl& menuKey = MenuKey(5);
    // The variables are set before any device is attached, and attaching reads them: KRK_UP
    // becomes code 200, and a plain number is taken as the code itself.
    krVariables.Set(DeviceVariable(u"Keyboard", forward0, 0), krString(u"KRK_UP"));
    krVariables.Set(DeviceVariable(u"Keyboard", menuKey, 2), krString(u"28"));
    krVariables.Set(DeviceVariable(u"Pad", forward0, 1), krString(u"100001"));

    krInputDevice first(0), second(1);
    krInputType inputType(1);
    krFFLevel ffLevel(1);
    SetPlayerInputFunctions(1, &inputType, &ffLevel);
    // Attaching with Keyboard ties player 0's bindings and the menu keys to the Keyboard_
    // variables, so forward0's slot 0 and menu key 5's slot 2 fill at once.
    krVariables.AddListener(krString(u"InputDevice0"), &first, krString(u"Keyboard"));
    EXPECT_EQ(forward0.codes, (Codes{200, -1, -1, -1}));
    EXPECT_EQ(menuKey.codes, (Codes{-1, -1, 28, -1}));
    krVariables.AddListener(krString(u"InputDevice1"), &second, krString(u"Pad"));
    EXPECT_EQ(forward1.codes, (Codes{-1, 100001, -1, -1})) << "player 1 follows its own device";
    // Player 1's device leaves player 0's codes alone.
    EXPECT_EQ(forward0.codes, (Codes{200, -1, -1, -1}));
    // Player 1's input type and force feedback are named after the first player's device.
    EXPECT_EQ(inputType.variableName.View(), u"Keyboard_InputType");
    EXPECT_EQ(ffLevel.variableName.View(), u"Keyboard_FFLevel");

    // Counts the Keyboard_ variables that have a listener, that is, the slots tied by device 0.
    int32_t keyboardVariables = 0;
    for (const krProperty* record : krVariables.GetRecords())
        if (record->GetName().StartsWithW(u"Keyboard_") && !record->GetListeners().empty())
            ++keyboardVariables;
    EXPECT_EQ(keyboardVariables, 308) << "77 bindings of player 0 and the menu keys, four slots each";

    krVariables.Set(DeviceVariable(u"Keyboard", forward0, 0), krString(u"KRK_DOWN"));
    EXPECT_EQ(forward0.codes[0], 208) << "a change of the variable changes the code at once";
    // Switching device 0 to Pad reads every slot again from the Pad_ variables; slots with no Pad_
    // variable become -1.
    krVariables.Set(krString(u"InputDevice0"), krString(u"Pad"));
    EXPECT_EQ(forward0.codes, (Codes{-1, 100001, -1, -1}));
    EXPECT_EQ(forward1.codes, (Codes{-1, 100001, -1, -1}));
    EXPECT_EQ(inputType.variableName.View(), u"Keyboard_InputType") << "renamed only by player 1's device";
    krVariables.Set(krString(u"InputDevice1"), krString(u"Wheel"));
    EXPECT_EQ(inputType.variableName.View(), u"Pad_InputType");
    EXPECT_EQ(ffLevel.variableName.View(), u"Pad_FFLevel");

    // The bindings are program-wide objects, so the test detaches them and clears their codes to
    // keep this test's state from later tests.
    krVariables.RemoveListenerFromAll(&first);
    krVariables.RemoveListenerFromAll(&second);
    SetPlayerInputFunctions(1, nullptr, nullptr);
    for (krKeyControl* binding : AllKeyControls())
    {
        krVariables.RemoveListenerFromAll(binding);
        binding->codes = {-1, -1, -1, -1};
    }
}

TEST(krInputDevice, WithoutAVideoDeviceTheBindingsLetGoAndKeepTheirCodes)
{
    SavedVariables saved;
    RegisterKeyBindings();
    krKeyControl& forward = ActionKey(krKeyAction::ForwardKey, 2);
    // The binding is tied to a variable of another device name before any device is chosen.
    krVariables.AddListener(krString(u"Old_ForwardKey_0"), &forward, krString(u"57"));
    krInputDevice device(2);
    // With no video device, choosing Keyboard lets the binding go from its variables but keeps the
    // code it had read.
    krVariables.AddListener(krString(u"InputDevice2"), &device, krString(u"Keyboard"));
    EXPECT_EQ(forward.codes[0], 57);
    krVariables.Set(krString(u"Old_ForwardKey_0"), krString(u"58"));
    // The old variable no longer reaches the binding.
    EXPECT_EQ(forward.codes[0], 57);
    krVariables.RemoveListenerFromAll(&device);
    // Clears the shared binding's codes for later tests.
    forward.codes = {-1, -1, -1, -1};
}

} // namespace
