#pragma once
// The program-wide switches that "Autoexec.lua" and the console set through the
// application's commands, and that start-up reads once the start-up scripts
// have run. Main thread only.
#include "engine/core/base/krString.h"

#include <cstdint>

// The window title.
extern krString applicationName;
// A centred window instead of full screen.
extern bool windowed;
// False: no window and no devices; the debug console instead.
extern bool openWindow;
// 0 to 3: the console hub's level from start-up on.
extern int32_t warningLevel;
// The window's client size, from "RESX" and "RESY" at start-up.
extern int32_t resX;
extern int32_t resY;
