// Colours and images of menu items.
#include "engine/app/scripttypes/krMenuItemScriptMethods.h"
#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/app/scripttypes/krScriptColorType.h"
#include "engine/app/scripttypes/krScriptTextureType.h"
#include "engine/app/scripttypes/krScriptType.h"

namespace krMenuItemScript
{

// Zeros for anything but a button, so a script never reads undefined channels.
int GetColor(lua_State* state)
{
    const krButton* button = MenuItemAs<krButton>(CheckScriptMenuItem(state, 1));
    const krColor color = button ? button->color : krColor{};
    PushScriptColor(state, color);
    return 1;
}

// The shown colour is left to move toward the new one as the button is drawn.
int SetColor(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const krColor color = *CheckScriptColor(state, 2);
    if (krButton* button = MenuItemAs<krButton>(self.Get())) button->SetColor(color);
    return 0;
}

int SetAlpha(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const float alpha = CheckScriptFloat(state, 2);
    if (krButton* button = MenuItemAs<krButton>(self.Get()))
        button->color.a = button->selectedColor.a = alpha;
    return 0;
}

int SetColorClamp(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const bool clamp = lua_toboolean(state, 2) != 0;
    if (krButton* button = MenuItemAs<krButton>(self.Get())) button->clampColor = clamp;
    return 0;
}

int SetColorFade(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const int32_t interpolator = CheckScriptInt(state, 2);
    const float multiplier = CheckScriptFloat(state, 3);
    if (krButton* button = MenuItemAs<krButton>(self.Get())) button->SetFade(interpolator, multiplier);
    return 0;
}

// The shown colour changes too, so no fade follows.
int SetColorImmediate(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    const krColor color = *CheckScriptColor(state, 2);
    if (krButton* button = MenuItemAs<krButton>(self.Get())) button->SetColorImmediate(color);
    return 0;
}

int GetImage(lua_State* state)
{
    const krImageButton* button = MenuItemAs<krImageButton>(CheckScriptMenuItem(state, 1));
    PushScriptTexture(state, button ? button->images[0].Get() : nullptr);
    return 1;
}

// Each of the four images takes a reference of its own; the ones replaced give theirs back.
int SetImage(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    krTexture* texture = CheckScriptTexture(state, 2);
    if (krImageButton* button = MenuItemAs<krImageButton>(self.Get()))
        for (krTextureRef& image : button->images)
            image.Reset(texture ? texture->Clone() : nullptr);
    return 0;
}

} // namespace krMenuItemScript
