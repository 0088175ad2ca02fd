// Child items and list items of menu items.
#include "engine/app/scripttypes/krMenuItemScriptMethods.h"
#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMultiList.h"
#include "engine/menu/krRetiredMenuItems.h"
#include "engine/menu/krOffset.h"

#include <algorithm>

namespace
{

// Menu files nest far less deeply; a deeper tree is not searched further.
constexpr int kMaxSearchDepth = 256;

// The list items of a multi-list, else the children of a panel; null for other items.
krMenuItemList* ItemList(krGameMenuItem* item)
{
    // A multi-list is tested before a panel, and its items are the children of its inner panel.
    if (krMultiList* list = MenuItemAs<krMultiList>(item)) return &list->panel.children;
    if (krPanel* panel = MenuItemAs<krPanel>(item)) return &panel->children;
    return nullptr;
}

// Null when the template gives no item; otherwise the item's ownership moves into the list through
// AppendMenuItem.
krGameMenuItem* AppendFromTemplate(krGameMenuItem* owner, krMenuItemList& list, const krString& templateName)
{
    std::unique_ptr<krGameMenuItem> item = ReadMenuTemplate(templateName);
    return item ? AppendMenuItem(list, owner, std::move(item)) : nullptr;
}

// Items are retired from the back, then template items are appended until the list holds the
// wanted count. A template that gives nothing ends the loop early instead of spinning.
void ResizeList(krGameMenuItem* owner, int32_t count, const char* templateName, size_t length)
{
    krMenuItemList* list = ItemList(owner);
    if (!list) return;
    // A negative count counts as 0 before the size_t conversion, so -3 empties the list.
    const size_t wanted = size_t(std::max(count, 0));
    while (list->size() > wanted)
        RetireMenuItemAt(*list, list->size() - 1);
    // Converted once, outside the appending loop.
    const krString name = krString::FromUtf8Bytes(templateName, length);
    while (list->size() < wanted)
        if (!AppendFromTemplate(owner, *list, name)) break;
}

krGameMenuItem* AddFromTemplate(krGameMenuItem* owner, const char* templateName, size_t length)
{
    krMenuItemList* list = ItemList(owner);
    return list ? AppendFromTemplate(owner, *list, krString::FromUtf8Bytes(templateName, length)) : nullptr;
}

void DeleteAt(krGameMenuItem* owner, int32_t index)
{
    krMenuItemList* list = ItemList(owner);
    // A negative index does nothing; any other index goes on to RetireMenuItemAt.
    if (list && index >= 0) RetireMenuItemAt(*list, size_t(index));
}

// Only among a panel's children.
void DeleteChild(krGameMenuItem* owner, const krGameMenuItem* child)
{
    krPanel* panel = MenuItemAs<krPanel>(owner);
    if (!panel || !child) return;
    auto& children = panel->children;
    // Matched by address against the owning pointers, not by name. The iterator then becomes the
    // index that RetireMenuItemAt needs.
    const auto found = std::find_if(children.begin(), children.end(),
                                    [child](const auto& held) { return held.get() == child; });
    if (found != children.end()) RetireMenuItemAt(children, size_t(found - children.begin()));
}

// Unlike ItemList, this covers panels and offsets but not multi-lists, so the search never
// descends into list items.
const krMenuItemList* SearchList(krGameMenuItem* item)
{
    if (krPanel* panel = MenuItemAs<krPanel>(item)) return &panel->children;
    if (krOffset* offset = MenuItemAs<krOffset>(item)) return &offset->items;
    return nullptr;
}

// Direct children are all tested before any recursion. If child A holds an item named "close" and
// child B is itself "close", B is returned.
krGameMenuItem* FindChild(krGameMenuItem* item, const char* name, int depth)
{
    const krMenuItemList* list = SearchList(item);
    // Depth is 0 for the item passed in, so a call at depth 257 returns null at once, which bounds
    // the recursion.
    if (!list || depth > kMaxSearchDepth) return nullptr;
    for (const auto& child : *list)
        if (child->GetIntName().EqualsUtf8(name)) return child.get();
    for (const auto& child : *list)
        if (krGameMenuItem* found = FindChild(child.get(), name, depth + 1)) return found;
    return nullptr;
}

} // namespace

krGameMenuItem* FindMenuChild(krGameMenuItem* item, const char* name)
{
    return FindChild(item, name, 0);
}

namespace krMenuItemScript
{

int GetItemCount(lua_State* state)
{
    const krMenuItemList* list = ItemList(CheckScriptMenuItem(state, 1));
    // Items with no list report 0.
    lua_pushnumber(state, list ? lua_Number(list->size()) : 0);
    return 1;
}

// Trims from the end, then fills with the template's first element until the
// count is reached or the template gives nothing.
int SetItemCount(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    // The count and the template name are both read before self.Get, so the item is resolved after
    // any allocation caused by converting arguments.
    const int32_t count = CheckScriptInt(state, 2);
    size_t length = 0;
    const char* templateName = luaL_checklstring(state, 3, &length);
    ResizeList(self.Get(), count, templateName, length);
    return 0;
}

int Clear(lua_State* state)
{
    // Removes one item at a time from the back, through the same RetireMenuItemAt as the other
    // removals.
    if (krMenuItemList* list = ItemList(CheckScriptMenuItem(state, 1)))
        while (!list->empty())
            RetireMenuItemAt(*list, list->size() - 1);
    return 0;
}

int AddItem(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    size_t length = 0;
    const char* templateName = luaL_checklstring(state, 2, &length);
    // When the item has no list or the template gives nothing, a reference holding none is still
    // pushed.
    PushScriptMenuItem(state, AddFromTemplate(self.Get(), templateName, length));
    return 1;
}

// By index on a list or panel, or by reference among a panel's children.
int DelItem(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    // lua_isnumber also accepts numeric strings, so "2" deletes by index.
    if (lua_isnumber(state, 2))
    {
        const int32_t index = ScriptNumberToInt(lua_tonumber(state, 2));
        DeleteAt(self.Get(), index);
        return 0;
    }
    // Anything that is not a number must be a menu item reference, or the argument error is
    // raised.
    const krScriptMenuItemArg child(state, 2);
    DeleteChild(self.Get(), child.Get());
    return 0;
}

int GetItem(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const int32_t index = CheckScriptInt(state, 2);
    const krMenuItemList* list = ItemList(self.Get());
    // Bounds are checked here: index 3 on a 3-item list pushes a reference holding none.
    const bool inside = list && index >= 0 && size_t(index) < list->size();
    PushScriptMenuItem(state, inside ? (*list)[size_t(index)].get() : nullptr);
    return 1;
}

int GetChild(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const char* name = luaL_checkstring(state, 2);
    krGameMenuItem* item = self.Get();
    // An empty reference skips the search.
    PushScriptMenuItem(state, item ? FindMenuChild(item, name) : nullptr);
    return 1;
}

} // namespace krMenuItemScript
