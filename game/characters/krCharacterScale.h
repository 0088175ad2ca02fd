#pragma once
// The scale characters are drawn and thrown at, from the variables.
class krPropertyTable;

// The scale of a character when the variables give none.
inline constexpr float kDefaultCharacterScale = 1.3091233f;
// A character far larger would fill the level: its ragdoll's bodies and the
// damage they deal stop being numbers.
inline constexpr float kMaxCharacterScale = 100.0f;

// "CharacterScale", or "TrunkCharacterScale" for a car with a trunk; the
// default when unset, not a finite number, not above 0 or above the largest
// scale (with a line when report is set).
float CharacterScaleFor(const krPropertyTable& settings, bool trunk, bool report = true);
