#pragma once
// The program body: entry, start-up, main loop and shutdown.
//
// Start-up mounts the working folder and "Data.bin", makes the script host and
// its commands, runs "Autoexec.lua" and the script function "LuaMain" before any
// window exists, attaches the terminal console, then opens the window and the
// devices and applies the video mode (or, when a start-up script said
// initengine(0), runs without devices), starts the engine and calls "GameInit"
// when the scripts define it.
// The main loop runs engine frames until exit() clears the running flag;
// shutdown prints "Cleaning up..", removes the game, prints "Shutting down..."
// and releases the devices. Main thread, or the service's thread when the
// program runs as a service.
#include "engine/core/base/krString.h"

// The process entry: the arguments after the program name, joined with single
// spaces, are the command line. Returns the process exit code.
int krProgramMain(int argc, const char* const* argv);

// The command line's tokens become variables, the switches act, and the program
// body runs unless a service has run it already.
int RunCommandLine(const krString& commandLine);

// Start-up, the main loop and shutdown; 0, or the status a request gave.
int RunProgram();
void InitializeEngine();

class krEngine;
// Stops the main loop: the program goes through its shutdown and ends with the status.
void RequestProgramExit(krEngine& engine, int status);

// "RandomSeed" when set, otherwise the tick count.
void SeedRandomAtStartup();
