#pragma once
// Stand-ins for the GUI widgets until their subsystem is built: the classes and
// fields that scripts reach, no drawing or input. Delete with
// krMenuWidgetsStandIn.cpp when the widgets land.
#include "engine/core/math/krColor.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/video/krTexture.h"

#include <cstdint>

class krButton : public krGameMenuItem
{
    KR_CLASS(krButton, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krButton>& messages)
    {
        messages.Handle<krAddMenuFunc, &krButton::OnAddMenuFunc>();
        messages.Handle<krDelMenuFunc, &krButton::OnDelMenuFunc>();
        messages.Handle<krMenuColor, &krButton::OnColor>();
    }

    // "Pos", "Align" and "PanelAlign"; every other name goes to the item base.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The base's update, then the fade time grows by the frame time.
    void OnUpdate(krGameMenuUpdateData* record) override;
    // The item, its active state and the colour of that state.
    virtual void OnColor(krMenuColorData* record);
    // Inside GetRect(1): left <= x < right, top <= y < bottom.
    virtual bool HitTest(int32_t pointX, int32_t pointY) const;
    // "Clicked" takes the function first in the click list, with no properties.
    virtual void OnAddMenuFunc(krAddMenuFuncData* record)
    {
        if (record->listName.EqualsW(u"Clicked"))
            clickedFuncs.insert(clickedFuncs.begin(), {record->function, 0, {}});
    }
    // Nothing detaches a function.
    virtual void OnDelMenuFunc() {}

    krMenuFuncList clickedFuncs;
    // "Func" of "Pos": may move the item each time it is laid out.
    krMenuFuncEntry posFunc;
    // "Align" and "PanelAlign": 0 "Min", 1 "Center", 2 "Max".
    int32_t alignX = 0;
    int32_t alignY = 0;
    int32_t panelAlignX = 0;
    int32_t panelAlignY = 0;
    // Colour states: what the interpolator and multiplier arrays are indexed by.
    static constexpr int kNormal = 0;
    static constexpr int kSelected = 1;
    // fadeInterpolator value of the linear fade ("Lerp").
    static constexpr int32_t kLerp = 1;

    krColor color = krColor::White;         // "Color"
    krColor selectedColor = krColor::White; // "SelectedColor"
    // What is drawn; it moves toward the state's colour each time the button is drawn.
    krColor shownColor = krColor::White;
    bool clampColor = false;
    int32_t fadeInterpolator[2] = {};
    float fadeMult[2] = {1.0f, 1.0f};
    // Set: the next draw shows the target at once.
    bool snapColor = false;
    // Seconds since the button was last drawn.
    float fadeTime = 0.0f;

    // Both colour states aim at c; what is shown moves toward it as the button is drawn.
    void SetColor(const krColor& c) { color = selectedColor = c; }
    // Shown at once, with no fade after it.
    void SetColorImmediate(const krColor& c)
    {
        color = selectedColor = shownColor = c;
        snapColor = false;
        fadeTime = 0.0f;
    }
    // For both colour states.
    void SetFade(int32_t interpolator, float multiplier)
    {
        for (int state : {kNormal, kSelected})
        {
            fadeInterpolator[state] = interpolator;
            fadeMult[state] = multiplier;
        }
    }
};

// Its children are the item's children.
class krPanel : public krButton
{
    KR_CLASS(krPanel, krButton)
public:
    float width = 0.0f;
    float height = 0.0f;
};

class krImageButton : public krButton
{
    KR_CLASS(krImageButton, krButton)
public:
    // The first is shown by default.
    krTextureRef images[4];
    float rotation = 0.0f; // radians
};

class krMultiList : public krGameMenuItem
{
    KR_CLASS(krMultiList, krGameMenuItem)
public:
    krMenuItemList listItems;
};

class krOffset : public krGameMenuItem
{
    KR_CLASS(krOffset, krGameMenuItem)
public:
    krMenuItemList items;
};

// The rectangle bounding the children's rectangles, grown from the inverted
// rectangle of +/-1e8 (so a panel without children gives that one).
krMenuRect GetPanelContentRect(const krPanel& panel);
