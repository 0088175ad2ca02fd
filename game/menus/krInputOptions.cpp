#include "game/menus/krInputOptions.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krKeyControl.h"
#include "game/menus/krMenuServices.h"

#include <array>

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

void krInputDevice::OnMenuItemUpdateItems(krMenuItemUpdateItemsData*) {}

bool krInputDevice::OnPropertyChanged(const krString&, const krString& value)
{
    TieKeyBindings(playerIndex, value);
    if (krInputType* inputType = PlayerInputType(playerIndex))
        inputType->variableName = krString::Format(u"%ls_InputType", value);
    if (krFFLevel* ffLevel = PlayerFFLevel(playerIndex))
        ffLevel->variableName = krString::Format(u"%ls_FFLevel", value);
    return true;
}

void krInputType::OnMenuClicked(krMenuCallData*)
{
    const bool analog = MenuVariables().GetByName(variableName).GetInt(0) != 0;
    MenuVariables().Set(variableName, krString::Format(u"%d", analog ? 0 : 1));
    NoteConfigChange();
}

void krInputType::OnMenuText(krMenuTextData* record)
{
    const bool analog = MenuVariables().GetByName(variableName).GetInt(0) != 0;
    const int32_t textId = record->properties.Get(analog ? u"Analog" : u"Digital").GetInt(0);
    record->text = krEngine::Global().GetLanguageTable().GetTextByNumber(textId);
}

void krFFLevel::OnMenuValue(krMenuValueData* record)
{
    record->value = MenuVariables().GetByName(variableName).GetFloat(0.0f);
}

void krFFLevel::OnMenuItemValueChanged(krMenuItemValueChangedData* record)
{
    MenuVariables().Set(variableName, krString::Format(u"%f", double(record->value)));
}

void krDefaultInput::OnMenuClicked(krMenuCallData* record)
{
    const int32_t player = record->properties.Get(u"PlayerIndex").GetInt(0);
    krPropertyTable& variables = MenuVariables();
    for (krKeyControl* binding : AllKeyControls())
    {
        if (binding->playerIndex != player) continue;
        const krString device =
            variables.GetByName(krString::Format(u"InputDevice%d", binding->playerIndex)).GetValue();
        for (size_t slot = 0; slot < binding->codes.size(); ++slot)
        {
            binding->codes[slot] = -1;
            variables.Set(krString::Format(u"%ls_%ls", device, binding->slotNames[slot]), krString());
        }
    }
    if (krLuaHost* host = MenuScriptHost()) host->RunFile(krString(u"Misc\\DefaultInput.lua"));
    NoteConfigChange();
}
