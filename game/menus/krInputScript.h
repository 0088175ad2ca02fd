#pragma once
// Script functions on keys and controllers: key-code names and codes both
// ways (getkeycodestring, getkeycode: an unknown one comes back unchanged),
// the key's display name (getkeyname), the first key of a code range pressed
// this frame (check_input), a table describing the joysticks
// (update_joysticks_data) and whether a pad is connected
// (isxboxcontroller_connected).
#include "engine/app/lua/krLua.h"

int GetKeyCodeStringScript(lua_State* state);
int GetKeyCodeScript(lua_State* state);
int GetKeyNameScript(lua_State* state);
// The range [first, last) is cut to the codes the key table knows.
int CheckInputScript(lua_State* state);
// The named global becomes a list of records {name, productID, instanceID,
// connected}, all texts, made as values so that names are only ever text.
int UpdateJoysticksDataScript(lua_State* state);
// False outside pads 0 to 3.
int IsXboxControllerConnectedScript(lua_State* state);
