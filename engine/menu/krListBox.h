#pragma once
// The drop-down list of the menus: a box panel showing the selected entry and
// a list panel of entries that opens over everything while the list box tops
// the menu stack (it then relays update and render to the entry below). The
// selection lives in the "Ref" function, the entries may come from the
// "Items" function. Main thread only.
#include "engine/menu/krPanel.h"

class krListBox : public krGameMenuItem
{
    KR_CLASS(krListBox, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krListBox>& messages)
    {
        messages.Handle<krMenuActivate, &krListBox::OnActivate>();
        messages.Handle<krMenuDeactivate, &krListBox::OnDeactivate>();
        messages.Handle<krGameMenuInput, &krListBox::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krListBox::OnUpdate>();
        messages.Handle<krGameMenuRender, &krListBox::Render>();
        messages.Handle<krMenuClicked, &krListBox::OnClicked>();
    }

    krListBox();

    // The box panel first, "Items_" to the list panel, then "TextOffset",
    // "Font" and "Items", the rest to the item base.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // When its element ends: the declared children become the entries, each
    // clicks through to the list box, and the box's internal name moves here.
    void InitFunctions() override;
    // Passed to the box panel on the change only (an open list deactivates
    // itself every input frame).
    void OnActivate(krMenuCallData& record) override;
    void OnDeactivate(krMenuCallData& record) override;
    // Relays to the entry below while open, then the list panel, the items
    // function and the list's scroll range.
    void OnUpdate(krGameMenuUpdateData& record) override;
    virtual void HandleInput(krGameMenuInputData& input);
    virtual void Render(krGameMenuRenderData& record);
    // Reports a changed selection and closes the list.
    virtual void OnClicked(krMenuCallData& record);

    // The entry the selection function names; null when none matches.
    krGameMenuItem* GetSelectedEntry();
    // Whether the stack's top is this list box.
    bool IsOpen(const krMenuElementStack* stack) const;

    krPanel box;
    krPanel list;
    krString fontName{u"DefaultMenu"};
    float textColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float textOffset[2] = {};
    krMenuFuncEntry itemsFunction;
    float openOffset[2] = {};

private:
    void UpdateListScrollRange();
    // The entry below the list box on the stack; null when there is none.
    krGameMenuItem* EntryBelow(const krMenuElementStack* stack) const;
    void StepByWheel(krMenuElementStack* stack, float wheel);
    // The selected entry's text through the language table, clipped to the
    // box and placed at the text offset from its top-left corner.
    void DrawBoxText(const krGameMenuRenderData& record);

    bool relaying_ = false;
};
