#pragma once
// The container widget of the menus: a rectangle with inner margins and a
// skin, whose children are drawn inside it (clipped, scrolled and tinted), get
// the pointer in its content coordinates and follow its activation; keyboard
// shortcuts click a child or the panel, and an optional scroll bar beside the
// content moves the same scroll position as the mouse wheel.
#include "engine/menu/krBorder.h"
#include "engine/menu/krButton.h"
#include "engine/menu/krMenuShortcut.h"
#include "engine/menu/krScrollBar.h"

#include <vector>

class krPanel : public krButton
{
    KR_CLASS(krPanel, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krPanel>& messages)
    {
        messages.Handle<krMenuActivate, &krPanel::OnActivate>();
        messages.Handle<krMenuDeactivate, &krPanel::OnDeactivate>();
        messages.Handle<krGameMenuRender, &krPanel::Render>();
        messages.Handle<krMenuText, &krPanel::OnText>();
    }

    // "ScrollBar_" elements to the scroll bar, then the button's, the border's
    // and the panel's own elements, "File" included in place; an element class
    // name makes a child (with the panel's template properties).
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // When its element ends: the scroll position to 0, both scroll heights to
    // the panel's height.
    void InitFunctions() override;
    // The size, shrunk to the children by AutoSize (empty without a "Size"),
    // where the position function puts it, aligned by "Align"; "PanelAlign"
    // does not move a panel.
    krMenuRect GetRect(int32_t mode) const override;
    void OnActivate(krMenuCallData& record) override;
    void OnDeactivate(krMenuCallData& record) override;
    // The button's, the scroll bar and the wheel, the children in content
    // coordinates (a level lower while the pointer is off the panel), then
    // the shortcuts.
    void HandleInput(krGameMenuInputData& record) override;
    // The button's update, then every child's, then the scroll bar's.
    void OnUpdate(krGameMenuUpdateData& record) override;
    // Inside the panel's rectangle, and then on its border.
    bool HitTest(int32_t pointX, int32_t pointY) const override;
    // The border, the children clipped to the content (only moved into it
    // with NoClipping), the scroll bar.
    virtual void Render(krGameMenuRenderData& record);
    // To the children in order, up to the first that handles it.
    virtual void OnText(krMenuTextData& record);

    // {left, top, right, bottom}
    float margins[4] = {};
    float width = 0.0f;
    float height = 0.0f;
    krBorder border;
    krScrollBar scrollBar;
    bool hasScrollBar = false;
    std::vector<krPanelShortcut> shortcuts;
    bool autoSize[2] = {};
    float autoSizeOffset[2] = {};
    bool autoActivateChildren = false;
    bool mouseScrolling = true;
    bool clipping = true;
    bool inputEnabled = true;
    bool colorChildren = false;

private:
    bool ReadOwnElement(const char* name, const char** attributes);
    void RunShortcuts(krMenuElementStack* stack);
    void ScrollByWheel(float wheel);
};
