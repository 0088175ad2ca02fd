#pragma once
// The base of the clickable menu widgets (image buttons, panels and dialogs,
// scroll bars, text buttons): a position with its alignments, a normal and a
// selected colour with an optional colour function and a fade between them,
// three click lists (first button, second button, double click) with one
// click sound, and the pointer handling that activates the button under the
// pointer and clicks it. It draws nothing and has no area of its own, so a
// bare button is never hit. Main thread only.
#include "engine/core/math/krColor.h"
#include "engine/menu/krGameMenuItem.h"

#include <cstdint>

class krButton : public krGameMenuItem
{
    KR_CLASS(krButton, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krButton>& messages)
    {
        messages.Handle<krGameMenuInput, &krButton::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krButton::OnUpdate>();
        messages.Handle<krAddMenuFunc, &krButton::AddMenuFunc>();
        messages.Handle<krDelMenuFunc, &krButton::DelMenuFunc>();
        messages.Handle<krMenuClicked, &krButton::OnClicked>();
        messages.Handle<krMenuColor, &krButton::GetColor>();
    }

    // Colour states: what fadeMode and fadeRate are indexed by.
    static constexpr int kNormal = 0;
    static constexpr int kSelected = 1;
    // fadeMode of the linear fade ("Lerp"); any other value does not fade.
    static constexpr int32_t kLerp = 1;

    // "Pos", "Align", "PanelAlign", "Clicked", "AltClicked", "DoubleClicked",
    // "Color", "SelectedColor" and "HighlightedColor"; every other name goes to
    // the item base.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The base's, then krMenuItemInit to every click function of the three lists.
    void InitFunctions() override;
    // The base's update, then the fade clock grows by the frame time.
    void OnUpdate(krGameMenuUpdateData& record) override;

    // Hover activation, and clicks of both mouse buttons on the button.
    virtual void HandleInput(krGameMenuInputData& input);
    // Appends the function to the click list the record names ("Clicked",
    // "AltClicked" or "DoubleClicked"); any other name changes nothing.
    virtual void AddMenuFunc(const krAddMenuFuncData& record);
    // Nothing detaches a function.
    virtual void DelMenuFunc(const krAddMenuFuncData&) {}
    // Runs the click functions with the record, then plays the click sound.
    virtual void OnClicked(krMenuCallData& record);
    // The colour to draw with: the state's colour (or, disabled, the record's
    // colour blended with "DisabledColor"), what the colour function makes of
    // it, faded from the colour shown before.
    virtual void GetColor(krMenuColorData& record);
    // Inside GetRect(1): left <= x < right, top <= y < bottom.
    virtual bool HitTest(int32_t pointX, int32_t pointY) const;

    // Where the position function ("Func" of "Pos") has the button stand, told
    // its size; the button's own x and y without a function.
    krMenuPosData AskPosition(float width, float height) const;
    // The start moved back by none, half or all of the extent, as the
    // alignment code says.
    static float AlignedStart(float start, int32_t code, float extent)
    {
        return code == 1 ? start - extent / 2.0f : code == 2 ? start - extent : start;
    }

    // Both colour states aim at c; what is shown fades toward it as the button is drawn.
    void SetColor(const krColor& c) { color = selectedColor = c; }
    // Shown at once, with no fade after it.
    void SetColorImmediate(const krColor& c)
    {
        color = selectedColor = currentColor = c;
        resetColor = false;
        fadeClock = 0.0f;
    }
    // For both colour states.
    void SetFade(int32_t mode, float rate)
    {
        for (int state : {kNormal, kSelected})
        {
            fadeMode[state] = mode;
            fadeRate[state] = rate;
        }
    }

    // Input time of the last single click; -1 while the pointer is off the button.
    float lastClickTime = -1.0f;
    // Set: the pointer over the button activates it and off it deactivates it.
    bool hoverActivation = true;
    // "Align" and "PanelAlign": 0 "Min", 1 "Center", 2 "Max".
    int32_t alignX = 0;
    int32_t alignY = 0;
    int32_t panelAlignX = 0;
    int32_t panelAlignY = 0;
    // "PercX" and "PercY" of "Pos", kept as read.
    float percX = 0.0f;
    float percY = 0.0f;
    krColor color = krColor::White;
    // While active and hovering activates.
    krColor selectedColor = krColor::White;
    // Its properties also hold the "Color" element's other attributes ("DisabledColor").
    krMenuFuncEntry colorFunc;
    // "Func" of "Pos": subclasses ask it where they stand.
    krMenuFuncEntry posFunc;
    // Set: no colour component is delivered above 1.
    bool clampColor = false;
    krMenuFuncList clickedFuncs;
    krMenuFuncList altClickedFuncs;
    krMenuFuncList doubleClickedFuncs;
    krString clickSound;
    int32_t fadeMode[2] = {};
    // Share of the remaining difference covered per second.
    float fadeRate[2] = {};
    // The colour delivered last while fading.
    krColor currentColor = krColor::White;
    // Set: the next colour is taken as it is, without fading.
    bool resetColor = true;
    // Seconds since the last faded colour.
    float fadeClock = 0.0f;

private:
    // Off the button: no double click pending, and deactivated when hovering activates.
    void LeaveHover(krMenuElementStack* stack);
    void RunDoubleClick(krMenuElementStack* stack);
    void RunAltClick(krMenuElementStack* stack);
    bool HasFunctions() const;
    // "Color" (kNormal) or "SelectedColor" (kSelected).
    void ReadColorElement(const char** attributes, int state);

    bool colorFuncAdopted_ = false;
};
