#pragma once
// The pictures of the mission editor's tool palette, one icon file per tool
// ("Editor\<tool text>.ICO" in the data): a tile in a colour of the tool's
// own, with one or two letters of its text in white.
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editoricons
{

inline constexpr int32_t kIconSize = 16;

// The letters a tool's tile shows: the initials of its first two words ("Make
// Target Link": "MT"), or the first two letters of a single word, "Trigger"
// and "Event" not counted while another word is there ("Count Trigger": "CO").
std::string TileLetters(std::u16string_view text);
// The tile's colour (opaque, 0xAARRGGBB), the same for the same text.
uint32_t TileColour(std::u16string_view text);
// The 16 x 16 A8R8G8B8 picture.
gfx::Image DrawPaletteIcon(std::u16string_view text);
// An icon file holding the picture as its one PNG entry.
std::vector<uint8_t> PaletteIconFile(std::u16string_view text);

} // namespace editoricons
