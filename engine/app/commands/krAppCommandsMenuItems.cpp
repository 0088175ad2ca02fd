// The set_menuitem_ family: properties of menu items found by internal name.
// An unknown name, or an item of another class, is silently ignored.
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/scripttypes/krScriptColorType.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krPanel.h"
#include "engine/menu/krTextButton.h"

namespace
{

// Returns the item only when IsKindOf accepts Item's class id, and null otherwise, so every
// command below does nothing for an unknown name or an item of another class; the static_cast
// relies on that check.
template <class Item> Item* FindMenuItem(const char* name)
{
    krGameMenuItem* found = krGameMenuItem::FindByIntName(krString::FromUtf8(name));
    if (found == nullptr || !found->IsKindOf(Item::ClassId)) return nullptr;
    return static_cast<Item*>(found);
}

int SetColorCommand(lua_State* state)
{
    // Both arguments are read before the lookup, so their checks apply whether or not the item
    // exists.
    const char* name = luaL_checkstring(state, 1);
    const krColor color = *CheckScriptColor(state, 2);
    if (auto* button = FindMenuItem<krButton>(name)) button->SetColor(color);
    return 0;
}

// Channel: the member of krColor the command sets.
template <float krColor::*Channel> int SetColorChannelCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const float value = CheckScriptFloat(state, 2);
    // One channel goes into both the normal and the selected colour, with the other channels
    // untouched; e.g. set_menuitem_color_a("ok", 0.5) sets color.a and selectedColor.a of "ok" to
    // 0.5.
    if (auto* button = FindMenuItem<krButton>(name))
        button->color.*Channel = button->selectedColor.*Channel = value;
    return 0;
}

int SetFadeCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const int32_t interpolator = CheckScriptInt(state, 2);
    const float multiplier = CheckScriptFloat(state, 3);
    if (auto* button = FindMenuItem<krButton>(name)) button->SetFade(interpolator, multiplier);
    return 0;
}

// The new colour shows at once: no fade follows.
int SetColorImmediateCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const krColor color = *CheckScriptColor(state, 2);
    if (auto* button = FindMenuItem<krButton>(name)) button->SetColorImmediate(color);
    return 0;
}

int SetRotCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const float angle = CheckScriptFloat(state, 2);
    // Only image buttons have a rotation here; any other button found by the name is left alone.
    if (auto* image = FindMenuItem<krImageButton>(name)) image->rotation = angle;
    return 0;
}

// Two numbers into two fields of an item of class Item: its position or its size.
template <class Item, auto First, auto Second> int SetPairCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const float first = CheckScriptFloat(state, 2);
    const float second = CheckScriptFloat(state, 3);
    // First and Second are pointers to members of Item: set_menuitem_pos writes krButton's x and
    // y, and set_menuitem_size writes krPanel's width and height. A name that finds an item which
    // is not a panel therefore leaves its size unchanged.
    if (auto* item = FindMenuItem<Item>(name))
    {
        item->*First = first;
        item->*Second = second;
    }
    return 0;
}

void SetText(const char* name, const char* text)
{
    // The text is converted from UTF-8 and set through SetMenuItemText, and only on text buttons.
    if (auto* button = FindMenuItem<krTextButton>(name)) SetMenuItemText(*button, krString::FromUtf8(text));
}

int SetTextCommand(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const char* text = luaL_checkstring(state, 2);
    SetText(name, text);
    return 0;
}

// Maps script names to handlers; the four channel commands are one template, instantiated once per
// krColor member.
constexpr krScriptCommand kMenuItemCommands[] = {
    {"set_menuitem_color", &SetColorCommand},
    {"set_menuitem_color_r", &SetColorChannelCommand<&krColor::r>},
    {"set_menuitem_color_g", &SetColorChannelCommand<&krColor::g>},
    {"set_menuitem_color_b", &SetColorChannelCommand<&krColor::b>},
    {"set_menuitem_color_a", &SetColorChannelCommand<&krColor::a>},
    {"set_menuitem_fade", &SetFadeCommand},
    {"set_menuitem_color_immediate", &SetColorImmediateCommand},
    {"set_menuitem_pos", &SetPairCommand<krButton, &krButton::x, &krButton::y>},
    {"set_menuitem_rot", &SetRotCommand},
    {"set_menuitem_size", &SetPairCommand<krPanel, &krPanel::width, &krPanel::height>},
    {"set_menuitem_text", &SetTextCommand},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const krScriptCommand> GetAppMenuItemCommands()
{
    return kMenuItemCommands;
}
