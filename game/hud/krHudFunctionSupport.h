#pragma once
// What the racing HUD functions share: the game whose local players they
// show (the current HUD's), the player named by "PlayerIndex" and that
// player's car, driver and camera, asking a function for its value, the
// sprite transform around an item's drawing, and language texts used as
// number formats. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>

class krEntityCamera;
class krMessageReceiver;
class krRunningGame;

// The current HUD's game; one that answers as no game does without a HUD.
krRunningGame& HudGame();

// "PlayerIndex" as a decimal integer; 0 when absent or not a number.
int32_t HudPlayerIndex(const krPropertyTable& properties);
// Null for an index outside the game's local player slots.
krMessageReceiver* HudPlayerCar(int32_t index);
krMessageReceiver* HudPlayerDriver(int32_t index);
krEntityCamera* HudPlayerCamera(int32_t index);

// The function's krMenuValue answer for a copy of the attributes, with no
// item; 0 when it gives none.
float AskMenuValue(krMessageReceiver& function, const krPropertyTable& properties);

// The engine sprite renderer's transform: three rows of four floats.
void SetHudSpriteTransform(const float rows[12]);
// The identity, which every HUD item's end of drawing leaves.
void SetIdentitySpriteTransform();

struct krMenuColorData;
// Writes all four components.
void SetMenuColour(krMenuColorData& record, float red, float green, float blue, float alpha);

// The kind of the one number a language text may format.
enum class krHudNumberKind
{
    Float,
    Integer,
};
// format with the number when it holds exactly one conversion of that kind
// and nothing that writes or reads further; otherwise format itself, with one
// console line per such text.
krString FormatHudNumber(const krString& format, krHudNumberKind kind, double number);
