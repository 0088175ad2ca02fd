#pragma once
// The font system's start (script command "initfonts"): registers the font
// files under "Fonts", reads "Fonts\Fonts.krFont" on the engine's video device
// and language, and gives the engine its "DefaultFont".
void InitFonts();
