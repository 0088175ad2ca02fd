#pragma once
// The key binding of one game action and one local player, and the menu
// function through which a key-setup menu edits it. It holds four alternative
// key codes of the input device (-1 unbound), each tied to a configuration
// variable "<device>_<slot name>" whose text is a key name ("KRK_F1") or a
// decimal code; the player's input-device option ties the slots to the
// variables of the device chosen (krInputDevice), so every device keeps its own
// keys in the configuration. The program's bindings live in the binding table
// (krKeyBindingTable.h). Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krProperty.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuKeyControl.h"
#include "engine/menu/krMenuMessages.h"
#include "game/base/controls/krKeyBinding.h"
#include "game/menus/krKeyCapture.h"

#include <array>
#include <cstdint>
#include <vector>

class krKeyControl : public krMessageReceiver,
                     public krPropertyListener,
                     public krKeyBinding,
                     public krMenuKeyControl
{
    KR_CLASS(krKeyControl, krMessageReceiver)
public:
    static constexpr int32_t kSlotCount = 4;

    static void DeclareMessages(krMessageDeclarer<krKeyControl>& messages)
    {
        messages.Handle<krGameMenuInput, &krKeyControl::OnGameMenuInput>();
        messages.Handle<krGameMenuUpdate, &krKeyControl::OnGameMenuUpdate>();
        messages.Handle<krGameMenuRender, &krKeyControl::OnGameMenuRender>();
        messages.Handle<krMenuItemInit, &krKeyControl::OnMenuItemInit>();
        messages.Handle<krMenuEnabled, &krKeyControl::OnMenuEnabled>();
        messages.Handle<krMenuClicked, &krKeyControl::OnMenuClicked>();
        messages.Handle<krMenuText, &krKeyControl::OnMenuText>();
    }

    // Joins the program-wide list of bindings (AllKeyControls).
    krKeyControl();
    // Leaves the list and every variable it listens to, so a variable set
    // after it went (saving the configuration at exit) calls nobody dead.
    ~krKeyControl() override;
    krKeyControl(const krKeyControl&) = delete;
    krKeyControl& operator=(const krKeyControl&) = delete;

    // The first slot whose device value is at least 0.5.
    bool IsDown() const override;
    // The largest value of the four slots; an unbound one reads 0.
    float GetValue() const override;
    // A bound slot's key went down (up) this frame.
    bool WasPressed() const override;
    bool WasReleased() const override;
    // What a menu's shortcut asks of it.
    bool WasPressedThisFrame() const override { return WasPressed(); }

    // A variable of slot k is one whose name ends in the digit k: its text is a
    // key name of the device's table, else a decimal code; 0, empty and
    // negative texts leave the slot unbound.
    bool OnPropertyChanged(const krString& name, const krString& value) override;

    virtual void OnGameMenuInput(const krGameMenuInputData& record);
    // Each message goes on to the entry below the binding on the record's
    // stack, where a click put it.
    virtual void OnGameMenuUpdate(krGameMenuUpdateData& record);
    virtual void OnGameMenuRender(krGameMenuRenderData& record);
    virtual void OnMenuItemInit(const krMenuItemInitData& record);
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    // The clicked item's internal name ends in the slot digit: that slot is
    // captured, and the binding goes on top of the record's stack (once) to
    // take the menu's input until a key is pressed.
    virtual void OnMenuClicked(krMenuCallData& record);
    // The key name of the slot the item's name ends in ("Empty" when unbound),
    // except for the slot being captured.
    virtual void OnMenuText(krMenuTextData& record);

    // The variable of the slot for the player's input device.
    krString SlotVariableName(size_t slot) const;
    // The key named becomes the captured slot's, through the slot's variable;
    // the slot then shows its new key.
    void TakeCapturedKey(const krString& keyName);

    // The local player whose input device the binding follows.
    int32_t playerIndex = 0;
    std::array<krString, kSlotCount> slotNames;
    // The slot a key-setup menu is re-binding; -1 none.
    int32_t capturingSlot = -1;
    std::array<int32_t, kSlotCount> codes = {-1, -1, -1, -1};
    bool flag = false;

private:
    krKeyCapture capture_{*this};
};

// Every binding alive, in construction order.
const std::vector<krKeyControl*>& AllKeyControls();

// The slot an item's internal name ends in; -1 for a name that ends in no
// digit 0 to 3.
int32_t KeySlotOfItemName(const krString& name);
