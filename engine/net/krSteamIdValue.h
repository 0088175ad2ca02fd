#pragma once
// Steam ids as script values: full user values of the type "ruvex.SteamID"
// that hold the 64-bit id, so that scripts never carry one as a number (a Lua
// number keeps only 53 bits). Scripts compare them with == and see the empty
// text for each; `steamid` makes one holding 0.
#include <cstdint>
#include <optional>

struct lua_State;

inline constexpr char kSteamIdTypeName[] = "ruvex.SteamID";

// The type's methods and the global constructor `steamid`.
void RegisterSteamIdType(lua_State* state);
// Pushes a new value holding the id.
void PushSteamId(lua_State* state, uint64_t id);
// The id that the value at the index holds; none for any other value.
std::optional<uint64_t> ToSteamId(lua_State* state, int index);
