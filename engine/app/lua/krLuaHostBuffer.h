#pragma once
// Byte buffers owned by the script state, for script functions that build text
// in C++ before they push it: an error that unwinds past the function leaves
// the buffer to the collector instead of leaking it (see krLua.h).
#include "engine/app/lua/krLua.h"

#include <string>

// Pushes a new empty buffer and returns it; it lives while it is on the stack.
std::string& PushScriptBuffer(lua_State* state);

// Part of opening the state: the buffers' finaliser.
void OpenScriptBuffers(lua_State* state);
