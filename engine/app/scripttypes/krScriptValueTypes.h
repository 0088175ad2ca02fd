#pragma once
// The value types of the engine that every script has: ruvex.vector,
// ruvex.color, ruvex.texture, ruvex.menuitem, ruvex.menutemplate and ruvex.File,
// registered in that order with their constructor globals. The game adds its
// own (ruvex.hud among them) through the script registrars.
class krLuaHost;

void RegisterScriptValueTypes(krLuaHost& host);
