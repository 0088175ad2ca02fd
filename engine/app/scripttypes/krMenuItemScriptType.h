#pragma once
// "ruvex.menuitem": a reference to one menu item, made by getmenuitem(name) and
// by the methods that hand out items. It keeps the item's weak handle, never the
// item: once the item is destroyed the reference holds none, and every method
// then does nothing and gives its neutral result.
#include "engine/app/lua/krLua.h"
#include "engine/core/base/krWeakHandle.h"

class krGameMenuItem;
class krLuaHost;

inline constexpr char kScriptMenuItemType[] = "ruvex.menuitem";

void RegisterMenuItemType(krLuaHost& host);
// A new reference to item; null gives a reference holding none.
void PushScriptMenuItem(lua_State* state, krGameMenuItem* item);
// The item at index, or null when the reference holds none; anything but a
// ruvex.menuitem raises the script's argument error. The pointer is good only
// until the next call that may allocate in the script state: the collector may
// then end a HUD menu and its items with it.
krGameMenuItem* CheckScriptMenuItem(lua_State* state, int index);

// A reference argument checked at once and looked up on each Get, for functions
// that read further arguments after checking it.
class krScriptMenuItemArg
{
public:
    krScriptMenuItemArg(lua_State* state, int index);
    krGameMenuItem* Get() const;

private:
    const krHandle* handle_;
};
