/*
 * Implements a per-player key binding that reads up to four device codes, along with the menu
 * function that re-binds them. Each binding stays in a program-wide list from construction to
 * destruction. OnPropertyChanged turns a variable's text into the code of the slot its name ends
 * in, and TakeCapturedKey writes a captured key name back to that slot's variable. A click on a
 * key-setup item marks the slot and pushes the capture entry onto the menu stack; the capture then
 * calls TakeCapturedKey.
 */
#include "game/menus/krKeyControl.h"

#include "engine/app/program/krEngineServices.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krMenuServices.h"

#include <algorithm>

namespace
{

// Never destroyed, so bindings torn down at exit still find it.
std::vector<krKeyControl*>& KeyControlList()
{
    static auto& list = *new std::vector<krKeyControl*>;
    return list;
}

// The point at which an analog device value counts as down; IsDown compares with >=.
constexpr float kKeyDownValue = 0.5f;

// Cars read their bindings many times a step: the engine's device straight.
krInput* BindingInput()
{
    return ProgramServices().Engine().GetInput();
}

int32_t KeyCodeOfText(const krString& value)
{
    if (!value.IsEmpty())
        if (const std::optional<int32_t> code = krInput::FindKeyCode(value)) return *code;
    const int32_t code = value.ToInt();
    // Zero and negative numbers leave the slot unbound (-1). For example, 65 gives 65 and -3 gives
    // -1.
    return code > 0 ? code : -1;
}

} // namespace

const std::vector<krKeyControl*>& AllKeyControls()
{
    return KeyControlList();
}

int32_t KeySlotOfItemName(const krString& name)
{
    if (name.IsEmpty()) return -1;
    // Only the last character counts: Key_2 gives 2, while Key_7 and Key_a fall outside 0 to 3 and
    // are rejected.
    const int32_t slot = int32_t(name.View().back()) - int32_t(u'0');
    return slot >= 0 && slot < krKeyControl::kSlotCount ? slot : -1;
}

namespace
{

// The slot of a key-setup item; a menu file whose item names no slot is told
// of once, as items ask every frame.
int32_t SlotOfKeySetupItem(const krGameMenuItem& item)
{
    const int32_t slot = KeySlotOfItemName(item.GetIntName());
    // One flag serves all items, so only the first bad item of the run is printed.
    static bool reported = false;
    if (slot < 0 && !reported)
    {
        reported = true;
        krConsoleHub::Printf("^1Key-setup item \"%ls\" does not end in a key slot 0 to 3", item.GetIntName());
    }
    return slot;
}

} // namespace

krKeyControl::krKeyControl()
{
    KeyControlList().push_back(this);
}

krKeyControl::~krKeyControl()
{
    // Detaches from the variables before leaving the list, so later variable changes can't reach a
    // destroyed binding.
    MenuVariables().RemoveListenerFromAll(this);
    std::vector<krKeyControl*>& list = KeyControlList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool krKeyControl::IsDown() const
{
    krInput* input = BindingInput();
    if (input == nullptr) return false;
    for (const int32_t code : codes)
        if (code >= 0 && input->GetValue(code) >= kKeyDownValue) return true;
    return false;
}

float krKeyControl::GetValue() const
{
    krInput* input = BindingInput();
    float value = 0.0f;
    if (input == nullptr) return value;
    for (const int32_t code : codes)
        if (code >= 0) value = std::max(value, input->GetValue(code));
    return value;
}

bool krKeyControl::WasPressed() const
{
    krInput* input = BindingInput();
    if (input == nullptr) return false;
    return std::any_of(codes.begin(), codes.end(),
                       [input](int32_t code) { return code >= 0 && input->WasPressed(code); });
}

bool krKeyControl::WasReleased() const
{
    krInput* input = BindingInput();
    if (input == nullptr) return false;
    return std::any_of(codes.begin(), codes.end(),
                       [input](int32_t code) { return code >= 0 && input->WasReleased(code); });
}

bool krKeyControl::OnPropertyChanged(const krString& name, const krString& value)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const char16_t digit[2] = {char16_t(u'0' + slot), 0};
        // Every digit is tested, so a name ending in 2 updates only slot 2. For example,
        // Keyboard_ForwardKey_2 with value 65 sets codes[2] to 65.
        if (name.EndsWithW(digit)) codes[size_t(slot)] = KeyCodeOfText(value);
    }
    return true;
}

void krKeyControl::OnGameMenuInput(const krGameMenuInputData&) {}

void krKeyControl::OnGameMenuUpdate(krGameMenuUpdateData& record)
{
    capture_.PassBelow(record);
}

void krKeyControl::OnGameMenuRender(krGameMenuRenderData& record)
{
    capture_.PassBelow(record);
}

void krKeyControl::OnMenuItemInit(const krMenuItemInitData&) {}

void krKeyControl::OnMenuEnabled(krMenuEnabledData&) {}

void krKeyControl::OnMenuClicked(krMenuCallData& record)
{
    krGameMenuItem* item = record.item;
    if (item == nullptr) return;
    const int32_t slot = SlotOfKeySetupItem(*item);
    if (slot < 0) return;
    // Set before the push so that OnMenuText stops showing this slot's old key while the capture
    // waits.
    capturingSlot = slot;
    capture_.PushOn(record.stack);
}

void krKeyControl::OnMenuText(krMenuTextData& record)
{
    if (record.item == nullptr) return;
    const int32_t slot = SlotOfKeySetupItem(*record.item);
    if (slot < 0 || slot == capturingSlot) return;
    // The text is overwritten only when there is a menu device; otherwise the item keeps its own
    // text.
    if (krInput* input = MenuInput()) record.text = input->GetKeyName(codes[size_t(slot)]);
}

krString krKeyControl::SlotVariableName(size_t slot) const
{
    const krString device =
        MenuVariables().GetByName(krString::Format(u"InputDevice%d", playerIndex)).GetValue();
    // Example: player 2, with InputDevice2 set to Pad and slot name ForwardKey_1, gives
    // Pad_ForwardKey_1.
    return krString::Format(u"%ls_%ls", device, slotNames.at(slot));
}

void krKeyControl::TakeCapturedKey(const krString& keyName)
{
    // A key that arrives while no capture is pending is dropped.
    if (capturingSlot < 0 || capturingSlot >= kSlotCount) return;
    const size_t slot = size_t(capturingSlot);
    // Shown from now on: waiting is over.
    capturingSlot = -1;
    // A binding whose slots were never named has no variable to write, so nothing is stored.
    if (slotNames[slot].IsEmpty()) return;
    MenuVariables().Set(SlotVariableName(slot), keyName);
    // Marks the configuration as changed once the variable has been set.
    NoteConfigChange();
}
