#pragma once
// A pointer kept in a script state's registry under the address of a key, so
// that the state's commands reach what their owner bound them to.
struct lua_State;

// Null unbinds.
void BindScriptPointer(lua_State* state, const void* key, void* value);
// Null when nothing is bound under the key.
void* ScriptPointer(lua_State* state, const void* key);
