#pragma once
// Virtual-key numbers for SDL key codes, for the key messages of the window
// layer. Only keys that window listeners look at are mapped.
#include <cstdint>

namespace os
{

// 0 for a key without a mapping.
uintptr_t VirtualKeyFromSdl(int32_t sdlKeycode);

// The character the desktop system's key translation adds for a key that has
// no text of its own (backspace, tab, return, escape); 0 for others.
char16_t ControlCharacterOfKey(uintptr_t virtualKey);

} // namespace os
