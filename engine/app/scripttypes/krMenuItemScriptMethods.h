#pragma once
// The methods of ruvex.menuitem, in groups. Each checks argument 1 and reads
// every further argument before it touches the item; a reference holding none,
// or an item of a class the method does not serve, changes nothing and gives
// the neutral result (0, "", a colour of zeros, a reference holding none).
#include "engine/app/lua/krLua.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krPanel.h"

// The item as T, or null when it is none or of another class.
template <class T> T* MenuItemAs(krGameMenuItem* item)
{
    return item && item->IsKindOf(T::ClassId) ? static_cast<T*>(item) : nullptr;
}

namespace krMenuItemScript
{

int GetPos(lua_State* state);
int SetPos(lua_State* state);
int GetSize(lua_State* state);
int SetSize(lua_State* state);
int GetVirtualRect(lua_State* state);
int GetText(lua_State* state);
int SetText(lua_State* state);
int AppendText(lua_State* state);

int GetColor(lua_State* state);
int SetColor(lua_State* state);
int SetAlpha(lua_State* state);
int SetColorClamp(lua_State* state);
int SetColorFade(lua_State* state);
int SetColorImmediate(lua_State* state);
int GetImage(lua_State* state);
int SetImage(lua_State* state);

int GetItemCount(lua_State* state);
int SetItemCount(lua_State* state);
int Clear(lua_State* state);
int AddItem(lua_State* state);
int DelItem(lua_State* state);
int GetItem(lua_State* state);
int GetChild(lua_State* state);

} // namespace krMenuItemScript

// Among the children of a panel or the items of an offset: the first whose
// internal name equals name (without regard to case); else, child by child, the
// first match inside each child's own search. Lists are not searched. Null when
// nothing matches or the tree is deeper than any menu file makes.
krGameMenuItem* FindMenuChild(krGameMenuItem* item, const char* name);
