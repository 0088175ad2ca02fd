#pragma once
// The fields of a car set-up block that the game start fills: the skin number
// (the first int32), the manual-gear switch and the tuning file name, 64
// UTF-16 units with its terminator. Until the garage menus are built, the
// defaults are the stand-in's own: skin 0, automatic gears, tuning "PC.XML".
#include "game/base/krPlayerSetup.h"

// Resets the block to the defaults.
void InitCarSetup(krCarSetupBlock& setup, bool manualGear);
void SetCarSetupSkin(krCarSetupBlock& setup, int32_t skin);
int32_t GetCarSetupSkin(const krCarSetupBlock& setup);
bool IsCarSetupManualGear(const krCarSetupBlock& setup);
// Keeps at most 63 units.
void SetCarSetupTuning(krCarSetupBlock& setup, const krString& tuning);
krString GetCarSetupTuning(const krCarSetupBlock& setup);
