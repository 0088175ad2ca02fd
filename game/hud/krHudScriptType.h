#pragma once
// "ruvex.hud": a menu that createhud(fileName) makes and puts on the current HUD.
// The HUD owns the menu; the value keeps the menu's weak handle, so a menu that
// the HUD has ended reads as none.
#include "engine/app/lua/krLua.h"

class krLuaHost;

inline constexpr char kScriptHudType[] = "ruvex.hud";

void RegisterHudType(krLuaHost& host);
