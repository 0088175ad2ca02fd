// Position, size and text of menu items.
#include "engine/app/scripttypes/krMenuItemScriptMethods.h"
#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krPanelContent.h"
#include "engine/menu/krTextButton.h"

namespace
{

// Pushes both numbers and returns 2, the result count a Lua C function reports.
int PushPair(lua_State* state, float first, float second)
{
    lua_pushnumber(state, first);
    lua_pushnumber(state, second);
    return 2;
}

// Zero-initialised, so GetSize returns (0, 0) when the visitor never runs.
struct Size
{
    float width = 0.0f;
    float height = 0.0f;
};

// Visits a text button's size, else a panel's; nothing for other items.
template <class Visit> void VisitSize(krGameMenuItem* item, Visit visit)
{
    // The text button test comes first; the panel branch runs only when that cast gives null.
    if (krTextButton* button = MenuItemAs<krTextButton>(item))
        visit(button->size.width, button->size.height);
    else if (krPanel* panel = MenuItemAs<krPanel>(item))
        visit(panel->width, panel->height);
}

// Shared by SetText and AppendText, which differ only in Apply. The string is taken by pointer and
// length, so embedded NULs reach the krString. Argument 2 is checked even when the item is not a
// text button.
template <void (*Apply)(krTextButton&, const krString&)> int ChangeText(lua_State* state)
{
    // Checked before the string is read, then resolved again by Get, because converting argument 2
    // may allocate.
    const krScriptMenuItemArg self(state, 1);
    size_t length = 0;
    const char* text = luaL_checklstring(state, 2, &length);
    if (krTextButton* button = MenuItemAs<krTextButton>(self.Get()))
        Apply(*button, krString::FromUtf8Bytes(text, length));
    return 0;
}

} // namespace

namespace krMenuItemScript
{

int GetPos(lua_State* state)
{
    // Any button gives its x and y; other items and empty references give (0, 0).
    const krButton* button = MenuItemAs<krButton>(CheckScriptMenuItem(state, 1));
    return button ? PushPair(state, button->x, button->y) : PushPair(state, 0.0f, 0.0f);
}

int SetPos(lua_State* state)
{
    // Both coordinates are read before Get, so a bad argument raises its error before the item is
    // touched.
    const krScriptMenuItemArg self(state, 1);
    const float x = CheckScriptFloat(state, 2);
    const float y = CheckScriptFloat(state, 3);
    if (krButton* button = MenuItemAs<krButton>(self.Get()))
    {
        button->x = x;
        button->y = y;
    }
    return 0;
}

int GetSize(lua_State* state)
{
    Size size;
    // The lambda copies the visited values; when VisitSize visits nothing, size keeps its zeros.
    VisitSize(CheckScriptMenuItem(state, 1), [&size](float width, float height) { size = {width, height}; });
    return PushPair(state, size.width, size.height);
}

int SetSize(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const float width = CheckScriptFloat(state, 2);
    const float height = CheckScriptFloat(state, 3);
    // The lambda takes references, so it writes straight into the button's size or the panel's
    // width and height.
    VisitSize(self.Get(),
              [width, height](float& w, float& h)
              {
                  w = width;
                  h = height;
              });
    return 0;
}

int GetVirtualRect(lua_State* state)
{
    const krPanel* panel = MenuItemAs<krPanel>(CheckScriptMenuItem(state, 1));
    if (!panel) return PushPair(state, 0.0f, 0.0f);
    // Width and height of the panel's content rectangle: left 10, right 110, top 5 and bottom 45
    // give (100, 40).
    const krMenuRect rect = GetPanelContentRect(*panel);
    return PushPair(state, rect.right - rect.left, rect.bottom - rect.top);
}

// The language table's text for the button's key, not what settext gave it.
int GetText(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    // The item is resolved inside the lambda, and a missing or non-text-button item yields an
    // empty string.
    PushScriptTextOf(state,
                     [&self]
                     {
                         const krTextButton* button = MenuItemAs<krTextButton>(self.Get());
                         return button ? GetMenuItemText(*button) : krString();
                     });
    return 1;
}

int SetText(lua_State* state)
{
    // Same argument checks as AppendText; only the function handed to ChangeText differs.
    return ChangeText<&SetMenuItemText>(state);
}

int AppendText(lua_State* state)
{
    return ChangeText<&AppendMenuItemText>(state);
}

} // namespace krMenuItemScript
