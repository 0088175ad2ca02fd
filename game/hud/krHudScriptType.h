#pragma once
// "ruvex.hud": a menu that createhud(fileName) makes and puts on the current HUD
// of the script's game. The HUD owns the menu; the value keeps the weak handles
// of both, so a menu that the HUD has ended reads as none, and the value's end
// takes the menu off that HUD only while it is there.
#include "engine/app/lua/krLua.h"

class krLuaHost;

inline constexpr char kScriptHudType[] = "ruvex.hud";

void RegisterHudType(krLuaHost& host);
