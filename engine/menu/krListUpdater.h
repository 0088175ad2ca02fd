#pragma once
// The menu function that ties a multi-choice list to its arrow buttons and to
// scripts: clicks and listupdater_setselection ask for a step in the list
// updaters' table (keyed by "Name"), the list's update applies a step asked
// for in the same engine frame and scrolls the list to the selection, and the
// arrows grey out while the selection stands at their end.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"
#include "engine/menu/krMenuMessages.h"

class krListUpdater : public krMenuFunction
{
    KR_CLASS(krListUpdater, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krListUpdater>& messages)
    {
        messages.Handle<krGameMenuUpdate, &krListUpdater::Update>();
        messages.Handle<krMenuClicked, &krListUpdater::OnClicked>();
        messages.Handle<krMenuActivate, &krListUpdater::OnActivate>();
        messages.Handle<krMenuEnabled, &krListUpdater::OnEnabled>();
        messages.Handle<krMenuColor, &krListUpdater::OnColor>();
    }

    krListUpdater() = default;

    // Only for a multi-choice list's Update link.
    virtual void Update(krGameMenuUpdateData& record);
    // One step ("Action" "Next": forward, else back) for this frame; the
    // last request of a frame wins. Without "Name" the clicked item's name.
    virtual void OnClicked(krMenuCallData& record);
    // As a click, but without "Name" the empty name.
    virtual void OnActivate(krMenuCallData& record);
    // Disabled while the selection stands at the button's end.
    virtual void OnEnabled(krMenuEnabledData& record);
    // Blended fully to "DisabledColor" at the button's end.
    virtual void OnColor(krMenuColorData& record);
};
