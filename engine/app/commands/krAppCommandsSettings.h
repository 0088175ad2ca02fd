#pragma once
// The switches that "Autoexec.lua" and the console set before and after the
// engine starts. Program-wide; start-up, the file systems and the video device
// read them. Main thread only.
#include "engine/app/program/krAppSettings.h"
#include "engine/video/krShaderModelLimits.h"

#include <cstdint>

// Besides applicationName (also the name of the writable folder), windowed,
// openWindow and warningLevel of krAppSettings.h, and the shader-model caps of
// krShaderModelLimits.h:

// Developer mode: languages switch at run time, file names are checked strictly.
extern bool debugMode;

// The code that unlocks debug mode unless the variable "DebugCode" gives
// another. It is a secret: never printed, saved or returned to scripts.
inline constexpr int32_t kDefaultDebugCode = 473920618;

// What setwarninglevel keeps of the level asked for: 0, 1 and 2 as they are,
// anything else 3.
int32_t ClampWarningLevel(int64_t level);
// Debug mode on exactly when the code is the unlock code.
void SetDebugMode(int64_t code);
