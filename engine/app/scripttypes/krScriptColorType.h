#pragma once
// "ruvex.color": four float channels (red, green, blue, alpha) with arithmetic,
// made by the global color(r, g, b, a).
#include "engine/app/lua/krLua.h"
#include "engine/core/math/krColor.h"

class krLuaHost;

inline constexpr char kScriptColorType[] = "ruvex.color";

void RegisterColorType(krLuaHost& host);
krColor* PushScriptColor(lua_State* state, const krColor& color);
// Anything but a ruvex.color raises the script's argument error.
krColor* CheckScriptColor(lua_State* state, int index);
