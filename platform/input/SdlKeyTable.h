#pragma once
// SDL's scan codes and the keyboard scan codes of the input layer (the PC's
// set-1 codes, an extended key 128 + its base code), for the 144 keys the
// engine names.
#include <cstdint>
#include <span>

namespace input
{

struct SdlKeyPair
{
    uint8_t scanCode;
    int32_t sdlScanCode; // SDL_SCANCODE_UNKNOWN (0) for keys SDL does not know
};

std::span<const SdlKeyPair> SdlKeyTable();

// 0 for a key outside the table.
uint8_t ScanCodeFromSdl(int32_t sdlScanCode);
// SDL_SCANCODE_UNKNOWN (0) for a code outside the table or unknown to SDL.
int32_t SdlScanCodeFrom(uint32_t scanCode);

} // namespace input
