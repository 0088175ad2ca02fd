#pragma once
// The general menu function: its link's "Command" (or "Callback" for the two
// notices of lists) is a script line that gives the item behaviour. The item's
// internal name (or the frame time, or the value) is filled into the line as
// krMenuScriptLine.h describes; questions take the line's one result: whether
// the item is enabled, where it stands, its selection, value, colour, text or
// image, or the names of a list's entries. A result of the wrong kind leaves
// the item's own answer (four questions also say so on the console), and the
// script stack is left as it was found. Main thread only.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

class krLuaFunc : public krMenuFunction
{
    KR_CLASS(krLuaFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krLuaFunc>& messages)
    {
        messages.Handle<krMenuClicked, &krLuaFunc::OnClicked>();
        messages.Handle<krMenuActivate, &krLuaFunc::OnActivate>();
        messages.Handle<krMenuDeactivate, &krLuaFunc::OnDeactivate>();
        messages.Handle<krMenuEnabled, &krLuaFunc::OnEnabled>();
        messages.Handle<krMenuPos, &krLuaFunc::OnPos>();
        messages.Handle<krMenuItemInitSelection, &krLuaFunc::InitSelection>();
        messages.Handle<krMenuItemUpdateItems, &krLuaFunc::OnItems>();
        messages.Handle<krMenuItemSelectionChanged, &krLuaFunc::OnSelectionChanged>();
        messages.Handle<krMenuValue, &krLuaFunc::GetValue>();
        messages.Handle<krMenuItemValueChanged, &krLuaFunc::SetValue>();
        messages.Handle<krMenuColor, &krLuaFunc::OnColor>();
        messages.Handle<krMenuText, &krLuaFunc::OnText>();
        messages.Handle<krMenuImage, &krLuaFunc::OnImage>();
        messages.Handle<krGameMenuUpdate, &krLuaFunc::OnUpdate>();
    }

    // "Command" with the item's name, no result.
    virtual void OnClicked(krMenuCallData& record) { RunCommand(record); }
    virtual void OnActivate(krMenuCallData& record) { RunCommand(record); }
    virtual void OnDeactivate(krMenuCallData& record) { RunCommand(record); }
    // A boolean result is the answer; without an item the name is empty.
    virtual void OnEnabled(krMenuEnabledData& record);
    // The fields x and y of a table result, each cut toward zero ("Command"
    // runs as it stands).
    virtual void OnPos(krMenuPosData& record);
    // A text (or number) result names the selection.
    virtual void InitSelection(krMenuItemInitSelectionData& record);
    // A table of names: the container's entries become one per name, made from
    // the "Template" menu file and laid out by the offsets, each named after
    // its entry and attached to the list's clicks.
    virtual void OnItems(const krMenuItemUpdateItemsData& record);
    // "Callback" with the item's name and the value.
    virtual void SetValue(const krMenuItemValueChangedData& record);
    // "Callback" with the name of the entry now selected.
    virtual void OnSelectionChanged(const krMenuItemSelectionChangedData& record);
    // A number (or a text that reads as one) is the value.
    virtual void GetValue(krMenuValueData& record);
    // A ruvex.color result is the colour.
    virtual void OnColor(krMenuColorData& record);
    // A text (or number) result, through the language table unless
    // "NoTranslate" is set.
    virtual void OnText(krMenuTextData& record);
    // A ruvex.texture result is the image.
    virtual void OnImage(krMenuImageData& record);
    // "Command" with the frame time, no result.
    virtual void OnUpdate(krGameMenuUpdateData& record);

private:
    static void RunCommand(const krMenuCallData& record);
};
