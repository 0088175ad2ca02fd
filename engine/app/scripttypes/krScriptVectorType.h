#pragma once
// "ruvex.vector": three floats with arithmetic, made by the global vector(x, y, z).
#include "engine/app/lua/krLua.h"

class krLuaHost;

inline constexpr char kScriptVectorType[] = "ruvex.vector";

struct krScriptVector
{
    // The fourth float is room only.
    float v[4];
};

void RegisterVectorType(krLuaHost& host);
krScriptVector* PushScriptVector(lua_State* state, float x, float y, float z);
krScriptVector* CheckScriptVector(lua_State* state, int index);
