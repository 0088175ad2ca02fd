/*
 * Binds the ruvex.menuitem script type. Each script reference is a block that holds only a weak
 * handle. PushScriptMenuItem fills that handle, and krScriptMenuItemArg resolves it back to a live
 * item on every Get. getmenuitem looks an item up by its internal name and pushes such a
 * reference. The method table maps lower-case and capitalised names onto the krMenuItemScript
 * functions, and RegisterMenuItemType hands it to RegisterScriptType with getmenuitem as the
 * global constructor.
 */
#include "engine/app/scripttypes/krMenuItemScriptType.h"

#include "engine/app/scripttypes/krMenuItemScriptMethods.h"
#include "engine/app/scripttypes/krScriptType.h"

namespace krMenuItemScript
{

// The whole payload of a reference. No item pointer is stored, so a destroyed item leaves a handle
// that resolves to null.
struct MenuItemBlock
{
    krHandle item;
};

krGameMenuItem* FindByIntName(const char* name, size_t length)
{
    return krGameMenuItem::FindByIntName(krString::FromUtf8Bytes(name, length));
}

int GetMenuItem(lua_State* state)
{
    size_t length = 0;
    const char* name = luaL_checklstring(state, 1, &length);
    // Whatever FindByIntName returns is wrapped, null included.
    PushScriptMenuItem(state, FindByIntName(name, length));
    return 1;
}

int Collect(lua_State* state)
{
    // Only checks that argument 1 is a menu item reference; the block owns no item, so nothing is
    // freed.
    krScriptMenuItemArg(state, 1);
    return 0;
}

// Both spellings call one operation; getvirtualrect has only the lower-case one,
// SetAlpha and SetColorClamp only the capitalised one.
constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect},
    {"getpos", &GetPos},
    {"setpos", &SetPos},
    {"getsize", &GetSize},
    {"setsize", &SetSize},
    {"getvirtualrect", &GetVirtualRect},
    {"gettext", &GetText},
    {"settext", &SetText},
    {"appendtext", &AppendText},
    {"getimage", &GetImage},
    {"setimage", &SetImage},
    {"getcolor", &GetColor},
    {"setcolor", &SetColor},
    {"setcolorfade", &SetColorFade},
    {"setcolorimmediate", &SetColorImmediate},
    {"getitemcount", &GetItemCount},
    {"setitemcount", &SetItemCount},
    {"clear", &Clear},
    {"additem", &AddItem},
    {"delitem", &DelItem},
    {"getitem", &GetItem},
    {"getchild", &GetChild},
    {"GetPos", &GetPos},
    {"SetPos", &SetPos},
    {"GetSize", &GetSize},
    {"SetSize", &SetSize},
    {"GetText", &GetText},
    {"SetText", &SetText},
    {"AppendText", &AppendText},
    {"GetImage", &GetImage},
    {"SetImage", &SetImage},
    {"GetColor", &GetColor},
    {"SetColor", &SetColor},
    {"SetAlpha", &SetAlpha},
    {"SetColorClamp", &SetColorClamp},
    {"SetColorFade", &SetColorFade},
    {"SetColorImmediate", &SetColorImmediate},
    {"GetItemCount", &GetItemCount},
    {"SetItemCount", &SetItemCount},
    {"Clear", &Clear},
    {"AddItem", &AddItem},
    {"DelItem", &DelItem},
    {"GetItem", &GetItem},
    {"GetChild", &GetChild},
};

} // namespace krMenuItemScript

void RegisterMenuItemType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptMenuItemType, "getmenuitem", krMenuItemScript::kMethods,
                       &krMenuItemScript::GetMenuItem);
}

void PushScriptMenuItem(lua_State* state, krGameMenuItem* item)
{
    // Taken before the block is made, since making it may end the item.
    const krHandle handle = krGameMenuItem::HandleOf(item);
    NewScriptBlock<krMenuItemScript::MenuItemBlock>(state, kScriptMenuItemType)->item = handle;
}

krGameMenuItem* CheckScriptMenuItem(lua_State* state, int index)
{
    return krScriptMenuItemArg(state, index).Get();
}

// handle_ points into the script block at index, so it stays valid only while that block is alive.
krScriptMenuItemArg::krScriptMenuItemArg(lua_State* state, int index)
    : handle_(&CheckScriptBlock<krMenuItemScript::MenuItemBlock>(state, index, kScriptMenuItemType)->item)
{
}

krGameMenuItem* krScriptMenuItemArg::Get() const
{
    // Resolved on every call, so an item destroyed after construction reads as null.
    return krGameMenuItem::FromHandle(*handle_);
}
