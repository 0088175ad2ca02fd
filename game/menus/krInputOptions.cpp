#include "game/menus/krInputOptions.h"

#include "engine/core/config/krPropertyTable.h"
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

void krInputType::OnMenuClicked(krMenuCallData*) {}
void krInputType::OnMenuText(krMenuTextData*) {}
void krFFLevel::OnMenuValue(krMenuValueData*) {}
void krFFLevel::OnMenuItemValueChanged(krMenuItemValueChangedData*) {}
void krDefaultInput::OnMenuClicked(krMenuCallData*) {}
