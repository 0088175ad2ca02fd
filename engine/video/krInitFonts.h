#pragma once
// The font system's start: registers the font files under "Fonts", reads
// "Fonts\Fonts.krFont" and sets the "DefaultFont".
void InitFonts();
