#pragma once
// The program-wide values that "Autoexec.lua" and the console set through the
// application's commands, and that start-up reads once the start-up scripts
// have run: one object, the program's, kept to the end of the process. Main
// thread only.
#include "engine/core/base/krString.h"
#include "engine/menu/krMenu.h"

#include <cstdint>
#include <memory>

struct krAppSettings
{
    // The program's, made on first use and never destroyed, so that what it
    // holds outlives everything torn down at exit.
    static krAppSettings& Global();

    // The window title, and the name of the writable folder.
    krString applicationName{u"krEngine Application"};
    // A centred window instead of full screen.
    bool windowed = false;
    // False: no window and no devices; the debug console instead.
    bool openWindow = true;
    // 0 to 3: the console hub's level from start-up on.
    int32_t warningLevel = 0;
    // The window's client size, from "RESX" and "RESY" at start-up.
    int32_t resX = 0;
    int32_t resY = 0;
    // Developer mode: languages switch at run time, file names are checked strictly.
    bool debugMode = false;
    // Shader-model caps, major x 10 + minor; 40 caps nothing.
    int32_t forcePixelShaderModel = 40;
    int32_t forceVertexShaderModel = 40;
    // Made by createmenu (LoadMenu); null until then.
    std::unique_ptr<krMenu> currentMenu;
};
