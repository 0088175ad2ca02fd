/*
 * Implements the per-player input options: the device list, the device listener that rebinds a
 * player's key controls and renames the input-type and force-feedback functions, the analog
 * toggle, the force-feedback slider and the reset to default keys. The per-player input-type and
 * force-feedback pointers live in a four-slot table that SetPlayerInputFunctions fills and the
 * device listener reads. They must be set before a device change if that change is to rename them.
 */
#include "game/menus/krInputOptions.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuText.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krKeyControl.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krOptionListEntries.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{

struct krPlayerInputFunctions
{
    krInputType* inputType = nullptr;
    krFFLevel* ffLevel = nullptr;
};

std::array<krPlayerInputFunctions, kInputPlayerCount> playerInputFunctions;

bool IsInputPlayer(int32_t player)
{
    return player >= 0 && player < kInputPlayerCount;
}

// The player's bindings leave every variable and, in a run that draws, listen
// to the device's: each attachment sets the slot's code at once.
void TieKeyBindings(int32_t player, const krString& device)
{
    krPropertyTable& variables = MenuVariables();
    const bool draws = MenuHasVideoDevice();
    for (krKeyControl* binding : AllKeyControls())
    {
        if (binding->playerIndex != player) continue;
        // Listeners on the previous device are dropped first, so a binding never follows two
        // devices.
        variables.RemoveListenerFromAll(binding);
        if (!draws) continue;
        for (const krString& slot : binding->slotNames)
            variables.AddListener(krString::Format(u"%ls_%ls", device, slot), binding, krString());
    }
}

} // namespace

krInputType* PlayerInputType(int32_t player)
{
    return IsInputPlayer(player) ? playerInputFunctions[size_t(player)].inputType : nullptr;
}

krFFLevel* PlayerFFLevel(int32_t player)
{
    return IsInputPlayer(player) ? playerInputFunctions[size_t(player)].ffLevel : nullptr;
}

void SetPlayerInputFunctions(int32_t player, krInputType* inputType, krFFLevel* ffLevel)
{
    if (IsInputPlayer(player)) playerInputFunctions[size_t(player)] = {inputType, ffLevel};
}

void krInputDevice::OnMenuItemUpdateItems(const krMenuItemUpdateItemsData& record)
{
    // Built once: controllers connected later show in lists built later.
    krMenuItemList* entries = OptionEntriesOf(record);
    if (entries == nullptr || !entries->empty()) return;
    const krPropertyTable& attributes = record.properties;
    const krProperty& templateName = attributes.Get(u"Template");
    const krString entryTemplate = templateName.IsPresent()
                                       ? templateName.GetValue()
                                       : krString(u"Options_Controls_ListBoxTemplate.krMenu");
    const auto append = [&](const krString& device, const krString& text)
    {
        std::unique_ptr<krGameMenuItem> entry = MakeOptionEntry(entryTemplate, record.item);
        // A template that cannot be instantiated stops the whole build and leaves any entries
        // already appended.
        if (!entry) return false;
        LabelOptionEntry(*entry, device, text);
        AppendMenuItem(*entries, record.item, std::move(entry));
        return true;
    };
    if (!append(krString(u"Keyboard"), GetLanguageText(krString(u"Keyboard")))) return;
    krInput* input = MenuInput();
    // Without an input service the list holds only Keyboard.
    const int32_t controllers = input != nullptr ? input->GetJoystickCount() : 0;
    for (int32_t i = 0; i < controllers; ++i)
    {
        krJoystickInfo info;
        input->GetJoystickInfo(i, info);
        if (!IsUsableEntryName(info.name, "controller")) continue;
        // The name becomes part of variable names: no blanks in it.
        std::u16string device(info.name.View());
        // A controller named Pad One becomes the device Pad_One, while its entry still shows Pad
        // One.
        std::replace(device.begin(), device.end(), u' ', u'_');
        if (!append(krString(device), info.name)) return;
    }
    // Laid out from the list's origin, whatever the template's own place.
    const float offsetX = attributes.Get(u"OffsetX").GetFloat(0.0f);
    const float offsetY = attributes.Get(u"OffsetY").GetFloat(24.0f);
    // Entry n sits at n times the offsets; with the default of 24, the third entry is at y 48.
    for (size_t n = 0; n < entries->size(); ++n)
    {
        (*entries)[n]->x = offsetX * float(n);
        (*entries)[n]->y = offsetY * float(n);
    }
}

bool krInputDevice::OnPropertyChanged(const krString&, const krString& value)
{
    // The changed variable's name is not used; the new device value alone rebinds this player's
    // keys.
    TieKeyBindings(playerIndex, value);
    // Input type and force feedback follow the first player's device, whoever's changed.
    const krString firstDevice = MenuVariables().GetByName(krString(u"InputDevice0")).GetValue();
    if (krInputType* inputType = PlayerInputType(playerIndex))
        inputType->variableName = krString::Format(u"%ls_InputType", firstDevice);
    if (krFFLevel* ffLevel = PlayerFFLevel(playerIndex))
        ffLevel->variableName = krString::Format(u"%ls_FFLevel", firstDevice);
    return true;
}

void krInputType::OnMenuClicked(krMenuCallData&)
{
    // A missing variable reads as 0, which is digital, so the first click stores 1.
    const bool analog = MenuVariables().GetByName(variableName).GetInt(0) != 0;
    MenuVariables().Set(variableName, krString::Format(u"%d", analog ? 0 : 1));
    NoteConfigChange();
}

void krInputType::OnMenuText(krMenuTextData& record)
{
    const bool analog = MenuVariables().GetByName(variableName).GetInt(0) != 0;
    // The item's Analog or Digital attribute holds the number of the language text to show.
    const int32_t textId = record.properties.Get(analog ? u"Analog" : u"Digital").GetInt(0);
    record.text = GetLanguageTextByNumber(textId);
}

void krFFLevel::OnMenuValue(krMenuValueData& record)
{
    record.value = MenuVariables().GetByName(variableName).GetFloat(0.0f);
}

void krFFLevel::OnMenuItemValueChanged(const krMenuItemValueChangedData& record)
{
    // Stores the slider's number in %f form, such as 0.750000.
    MenuVariables().Set(variableName, krString::Format(u"%f", double(record.value)));
}

void krDefaultInput::OnMenuClicked(krMenuCallData& record)
{
    // Without a PlayerIndex attribute, player 0 is reset.
    const int32_t player = record.properties.Get(u"PlayerIndex").GetInt(0);
    krPropertyTable& variables = MenuVariables();
    for (krKeyControl* binding : AllKeyControls())
    {
        if (binding->playerIndex != player) continue;
        for (size_t slot = 0; slot < binding->codes.size(); ++slot)
        {
            // Every slot is emptied first, with code -1 and an empty variable, so keys the script
            // does not set stay cleared; without a script host the player ends with every slot
            // cleared.
            binding->codes[slot] = -1;
            variables.Set(binding->SlotVariableName(slot), krString());
        }
    }
    if (krLuaHost* host = MenuScriptHost()) host->RunFile(krString(u"Misc\\DefaultInput.lua"));
    NoteConfigChange();
}
