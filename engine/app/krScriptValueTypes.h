#pragma once
// The value types every script has: ruvex.vector, ruvex.color, ruvex.texture,
// ruvex.hud, ruvex.menuitem, ruvex.menutemplate and ruvex.File, registered in
// that order with their constructor globals.
class krLuaHost;

void RegisterScriptValueTypes(krLuaHost& host);
