#pragma once
// The commands that set the switches of krAppSettings before and after the
// engine starts; start-up, the file systems and the video device read them.
#include "engine/app/commands/krAppSettings.h"

#include <cstdint>

// The code that unlocks debug mode unless the variable "DebugCode" gives
// another. It is a secret: never printed, saved or returned to scripts.
inline constexpr int32_t kDefaultDebugCode = 473920618;

// What setwarninglevel keeps of the level asked for: 0, 1 and 2 as they are,
// anything else 3.
int32_t ClampWarningLevel(int64_t level);
// Debug mode on exactly when the code is the unlock code.
void SetDebugMode(int64_t code);
