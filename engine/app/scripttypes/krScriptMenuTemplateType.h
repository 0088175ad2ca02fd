#pragma once
// "ruvex.menutemplate": a plain record that scripts fill and hand to the
// menu-item methods, made empty by menutemplate().
#include "engine/app/lua/krLua.h"

class krLuaHost;

inline constexpr char kScriptMenuTemplateType[] = "ruvex.menutemplate";

void RegisterMenuTemplateType(krLuaHost& host);
