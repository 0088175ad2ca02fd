/*
 * Translates SDL key codes into the desktop system's virtual-key numbers that the window layer's
 * key messages carry. It also picks the control character that a key message adds for the few keys
 * that have no text. Letters, digits and function keys are mapped by range arithmetic, the rest
 * through a switch, and any unlisted key gives 0.
 */
#include "platform/window/SdlKeys.h"

#include "platform/window/WindowConstants.h"

#include <SDL.h>

namespace os
{

uintptr_t VirtualKeyFromSdl(int32_t key)
{
    // Letters have upper-case virtual keys; digits keep their characters.
    if (key >= SDLK_a && key <= SDLK_z) return uintptr_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return uintptr_t(key);
    // F1 to F12 run consecutively in SDL and in the virtual keys, so SDLK_F5 gives kVkF1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + uintptr_t(key - SDLK_F1);
    switch (key)
    {
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        // The arrows rely on the virtual keys running left, up, right, down from kVkLeft, and the
        // page keys on prior, next, end, home from kVkPrior.
        return kVkLeft + 1;
    case SDLK_RIGHT:
        return kVkLeft + 2;
    case SDLK_DOWN:
        return kVkLeft + 3;
    case SDLK_PAGEUP:
        return kVkPrior;
    case SDLK_PAGEDOWN:
        return kVkPrior + 1;
    case SDLK_END:
        return kVkPrior + 2;
    case SDLK_HOME:
        return kVkPrior + 3;
    case SDLK_INSERT:
        return kVkInsert;
    case SDLK_DELETE:
        return kVkDelete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return kVkMenu;
    default:
        return 0;
    }
}

char16_t ControlCharacterOfKey(uintptr_t virtualKey)
{
    switch (virtualKey)
    {
    case kVkBack:
    case kVkTab:
    case kVkReturn:
    case kVkEscape:
        // These virtual keys equal the ASCII control codes 0x08, 0x09, 0x0D and 0x1B, so the key
        // number is itself the character.
        return char16_t(virtualKey);
    default:
        return 0;
    }
}

} // namespace os
