// Colours and images of menu items.
#include "engine/app/krMenuItemScriptMethods.h"
#include "engine/app/krMenuItemScriptType.h"
#include "engine/app/krScriptColorType.h"
#include "engine/app/krScriptTextureType.h"
#include "engine/app/krScriptType.h"

namespace
{

// Changes the button at argument 1, if it is one, with value.
template <class Value, class Change>
int ChangeButton(const krScriptMenuItemArg& self, Value value, Change change)
{
    if (krButton* button = MenuItemAs<krButton>(self.Get())) change(*button, value);
    return 0;
}

} // namespace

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
    return ChangeButton(self, *CheckScriptColor(state, 2),
                        [](krButton& button, const krColor& color)
                        {
                            button.color = color;
                            button.selectedColor = color;
                        });
}

int SetAlpha(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    return ChangeButton(self, CheckScriptFloat(state, 2),
                        [](krButton& button, float alpha)
                        {
                            button.color.a = alpha;
                            button.selectedColor.a = alpha;
                        });
}

int SetColorClamp(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    return ChangeButton(self, lua_toboolean(state, 2) != 0,
                        [](krButton& button, bool clamp) { button.clampColor = clamp; });
}

int SetColorFade(lua_State* state)
{
    struct Fade
    {
        int32_t interpolator;
        float multiplier;
    };
    const krScriptMenuItemArg self(state, 1);
    const int32_t interpolator = CheckScriptInt(state, 2);
    const float multiplier = CheckScriptFloat(state, 3);
    return ChangeButton(self, Fade{interpolator, multiplier},
                        [](krButton& button, const Fade& fade)
                        {
                            for (int colorState : {krButton::kNormal, krButton::kSelected})
                            {
                                button.fadeInterpolator[colorState] = fade.interpolator;
                                button.fadeMult[colorState] = fade.multiplier;
                            }
                        });
}

// The shown colour changes too, so no fade follows.
int SetColorImmediate(lua_State* state)
{
    const krScriptMenuItemArg self(state, 1);
    return ChangeButton(self, *CheckScriptColor(state, 2),
                        [](krButton& button, const krColor& color)
                        {
                            button.color = color;
                            button.selectedColor = color;
                            button.shownColor = color;
                            button.snapColor = false;
                            button.fadeTime = 0.0f;
                        });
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
            image.Reset(texture ? texture->AddRef() : nullptr);
    return 0;
}

} // namespace krMenuItemScript
