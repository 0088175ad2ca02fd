#include "platform/input/SdlKeyboard.h"

#include "platform/input/SdlKeyTable.h"

namespace input
{

void SdlKeyboard::Translate(const SDL_Event& event)
{
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat || !IsAcquired()) return;
    const uint8_t code = ScanCodeFromSdl(event.key.keysym.scancode);
    const bool down = event.type == SDL_KEYDOWN;
    // A second down without an up between is a repeat too.
    if (code == 0 || down_[code] == down) return;
    down_[code] = down;
    Offer(code, down ? kRecordDown : 0, event.key.timestamp);
}

bool SdlKeyboard::GetKeyName(uint32_t scanCode, std::string& name) const
{
    const int32_t sdlCode = SdlScanCodeFrom(scanCode);
    if (sdlCode == SDL_SCANCODE_UNKNOWN) return false;
    // The key of that position in the current layout.
    const char* text = SDL_GetKeyName(SDL_GetKeyFromScancode(SDL_Scancode(sdlCode)));
    if (!text || !*text) return false;
    name = text;
    return true;
}

} // namespace input
