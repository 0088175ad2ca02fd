#pragma once
// Script functions of the options and of the function groups loaded on
// demand: loadoptions, playsound (a random one of the files a pattern
// matches, at the effects volume), getvideomodes (the selectable sizes as
// "<w>x<h>" in the global "videomodes", keyed 1 to n), loadtheheavyfunctions
// (the police commands), loadracinghudfunctions (through the loader the game
// sets) and the motion-remote answers of the table wii_input.
#include "engine/app/lua/krLua.h"

int LoadOptionsScript(lua_State* state);
// A pattern naming a parent folder ("..") plays nothing.
int PlaySoundScript(lua_State* state);
// Also returns the table.
int GetVideoModesScript(lua_State* state);
int LoadTheHeavyFunctionsScript(lua_State* state);
int LoadRacingHudFunctionsScript(lua_State* state);
// all_connected, connected and check_nunchuk: true whatever they are given.
int MotionRemoteConnectedScript(lua_State* state);
// is_cursor_outside_screen.
int CursorOutsideScreenScript(lua_State* state);

// What loadracinghudfunctions calls; nothing until it is set.
void SetRacingHudFunctionsLoader(void (*loader)());
