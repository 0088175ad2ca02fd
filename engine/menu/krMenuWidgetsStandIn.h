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
        messages.Handle<krGameMenuInput, &krButton::ProcessInput>();
        messages.Handle<krAddMenuFunc, &krButton::OnAddMenuFunc>();
        messages.Handle<krDelMenuFunc, &krButton::OnDelMenuFunc>();
        messages.Handle<krMenuClicked, &krButton::OnClicked>();
        messages.Handle<krMenuColor, &krButton::OnColor>();
    }

    // "Pos", "Align", "PanelAlign", "Clicked", "AltClicked", "DoubleClicked"
    // and "Sound"; every other name goes to the item base.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The base's, then krMenuItemInit to the click functions.
    void InitFunctions() override;
    // The base's update, then the fade time grows by the frame time.
    void OnUpdate(krGameMenuUpdateData* record) override;
    // Pointer input: hover activation (while hoverActivation is set) and clicks
    // inside GetRect(1), which go to the click functions of their kind.
    virtual void ProcessInput(krGameMenuInputData* record);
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
    // Runs the click functions, then plays the click sound.
    virtual void OnClicked(krMenuCallData* record);

    // Set: the pointer over the enabled, selectable button activates it.
    bool hoverActivation = true;
    // Sends the record to each function of the list, then plays the click sound.
    void RunClickFunctions(const krMenuFuncList& list, krMenuCallData& record);
    krMenuFuncList clickedFuncs;
    krMenuFuncList altClickedFuncs;
    krMenuFuncList doubleClickedFuncs;
    krString clickSound;
    // Engine time of the last click, for double clicks.
    float lastClick = -1.0f;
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

// Its children are the item's children, laid out and drawn in its own
// coordinates. Without a "Size" it spans the menu's virtual screen.
class krPanel : public krButton
{
    KR_CLASS(krPanel, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krPanel>& messages)
    {
        messages.Handle<krGameMenuRender, &krPanel::Render>();
    }

    // Element class names make children (with the panel's template
    // properties), "File" with "Name" includes a menu file in place, "Size"
    // and the panel's other settings are taken; the rest goes to the button.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // Position and size; mode other than 0 adds the panel alignment.
    krMenuRect GetRect(int32_t mode) const override;
    // The container input: the children take the cursor in the panel's
    // coordinates.
    void ProcessInput(krGameMenuInputData* record) override;
    // The button's update, then every child's.
    void OnUpdate(krGameMenuUpdateData* record) override;
    // Between the render brackets, the children inside the panel's area.
    virtual void Render(krGameMenuRenderData* record);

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

class krListBox : public krGameMenuItem
{
    KR_CLASS(krListBox, krGameMenuItem)
};

class krSlider : public krGameMenuItem
{
    KR_CLASS(krSlider, krGameMenuItem)
};

class krScrollBar : public krGameMenuItem
{
    KR_CLASS(krScrollBar, krGameMenuItem)
};

class krOffset : public krGameMenuItem
{
    KR_CLASS(krOffset, krGameMenuItem)
public:
    // "File" with "Name": the file's top-level items, read through the menu-file
    // cache with the offset's template properties, join its items.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;

    krMenuItemList items;
    // What the cache shares with other readers of the same file.
    std::vector<std::shared_ptr<krGameMenuItem>> fileItems;
};

// The rectangle bounding the children's rectangles, grown from the inverted
// rectangle of +/-1e8 (so a panel without children gives that one).
krMenuRect GetPanelContentRect(const krPanel& panel);
