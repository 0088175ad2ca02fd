/*
 * Stands on a menu stack in place of a key binding while that binding waits for a key. It gives
 * the first key pressed to the binding, then leaves the stack.
 */
#include "game/menus/krKeyCapture.h"

#include "engine/devices/input/krInput.h"
#include "engine/devices/input/krKeyNames.h"
#include "game/menus/krKeyControl.h"
#include "game/menus/krMenuServices.h"

krKeyCapture::krKeyCapture(krKeyControl& binding) : krMenuStackStandIn(binding), binding_(binding) {}

void krKeyCapture::OnInput(krGameMenuInputData& record)
{
    krInput* input = MenuInput();
    if (input == nullptr) return;
    // Codes are tried in table order, so if two keys are down together, the one earlier in the
    // table wins.
    for (const auto& [code, name] : KeyCodeTable())
    {
        if (!input->WasPressed(code)) continue;
        binding_.TakeCapturedKey(name);
        LeaveStack(record.stack);
        return;
    }
}
