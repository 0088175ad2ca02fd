#pragma once
// Script functions on the program's menu stack: menurefresh (the stack built
// again from its dialogs' files, read afresh), printmenustack (one console
// line per element) and popup ("<menu> <popup menu>": the popup opens on top
// of that menu the next time a link opens it).
#include "engine/app/lua/krLua.h"

int MenuRefreshScript(lua_State* state);
int PrintMenuStackScript(lua_State* state);
int PopupScript(lua_State* state);

// menurefresh's work: the files of the dialogs on the stack, bottom first,
// become a new menu in that order; the old one goes once the new one stands.
// Nothing without a menu or without dialogs.
void RefreshMenuStack();
