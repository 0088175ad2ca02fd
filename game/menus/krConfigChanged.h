#pragma once
// The configuration-change tracker: option menus start tracking when they
// open; every change an option function makes while tracking is pending until
// saved ("SAVE" writes "Config.cfg"), and leaving the menu with changes pending
// pushes the item's "Link" menu or the remembered "Background" menu onto the
// item's own menu instead.
#include "engine/core/base/krClass.h"
#include "engine/menu/krMenuFuncMessages.h"

class krConfigChanged : public krMessageReceiver
{
    KR_CLASS(krConfigChanged, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krConfigChanged>& messages)
    {
        messages.Handle<krMenuColor, &krConfigChanged::OnMenuColor>();
        messages.Handle<krMenuEnabled, &krConfigChanged::OnMenuEnabled>();
        messages.Handle<krMenuClicked, &krConfigChanged::OnMenuClicked>();
    }

    krConfigChanged() = default;
    krConfigChanged(const krConfigChanged&) = delete;
    krConfigChanged& operator=(const krConfigChanged&) = delete;

    // Transparent unless changes are pending ("Not" inverts the test).
    virtual void OnMenuColor(krMenuColorData& record);
    // Enabled while changes are pending.
    virtual void OnMenuEnabled(krMenuEnabledData& record);
    virtual void OnMenuClicked(krMenuCallData& record);

    // A change was made: pending while tracking.
    void Note();

    krString backgroundMenu;
    bool changesPending = false;
    bool tracking = false;
};

// The tracker option functions report to; null until the options are loaded.
krConfigChanged* ConfigChangeTracker();
void SetConfigChangeTracker(krConfigChanged* tracker);
// Tells the tracker, when there is one.
void NoteConfigChange();
