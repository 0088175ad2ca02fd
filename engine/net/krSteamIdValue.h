#pragma once
// Steam ids as script values: full user values of the type "ruvex.SteamID"
// that hold the 64-bit id, so that scripts never carry one as a number (a Lua
// number keeps only 53 bits). Until the Steam script functions are built, only
// C++ makes them.
#include <cstdint>
#include <optional>

struct lua_State;

inline constexpr char kSteamIdTypeName[] = "ruvex.SteamID";

// Pushes a new value holding the id.
void PushSteamId(lua_State* state, uint64_t id);
// The id that the value at the index holds; none for any other value.
std::optional<uint64_t> ToSteamId(lua_State* state, int index);
