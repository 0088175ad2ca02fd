/*
 * Keeps one global tracker pointer that option functions report to through NoteConfigChange, which
 * does nothing while no tracker is set.
 */
#include "game/menus/krConfigChanged.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuLinkFuncs.h"
#include "game/menus/krMenuServices.h"

namespace
{
krConfigChanged* tracker = nullptr;
} // namespace

krConfigChanged* ConfigChangeTracker()
{
    return tracker;
}

void SetConfigChangeTracker(krConfigChanged* newTracker)
{
    tracker = newTracker;
}

void NoteConfigChange()
{
    if (tracker != nullptr) tracker->Note();
}

void krConfigChanged::Note()
{
    // Changes made while not tracking are dropped, so a menu must click TRACKCHANGES before its
    // edits count.
    if (tracking) changesPending = true;
}

void krConfigChanged::OnMenuColor(krMenuColorData& record)
{
    const bool inverted = record.properties.Get(u"Not").GetInt(0) != 0;
    // With Not at 0 the item hides while nothing is pending; with Not at 1 it hides once changes
    // are pending.
    if (changesPending == inverted) record.colour[3] = 0.0f;
}

void krConfigChanged::OnMenuEnabled(krMenuEnabledData& record)
{
    record.enabled = changesPending;
}

void krConfigChanged::OnMenuClicked(krMenuCallData& record)
{
    const krPropertyTable& attributes = record.properties;
    // The attributes are checked in order and the first match wins; a failed save leaves the
    // changes pending.
    if (attributes.Get(u"SAVE").GetInt(0) != 0)
    {
        if (SaveConfigFile(MenuVariables())) changesPending = false;
        return;
    }
    if (attributes.Get(u"NOTRACKCHANGES").GetInt(0) != 0)
    {
        tracking = false;
        return;
    }
    if (attributes.Get(u"TRACKCHANGES").GetInt(0) != 0)
    {
        backgroundMenu = attributes.Get(u"Background").GetValue();
        tracking = true;
        return;
    }
    // Leaving with changes pending opens a menu on the clicked item's own
    // stack, with the fades and cache choice of the click.
    if (attributes.HasW(u"Link"))
    {
        if (changesPending) krPushLinkFunc::PushLink(attributes, record.stack);
        tracking = false;
        return;
    }
    // With nothing pending, tracking stays on and no menu is pushed.
    if (!changesPending) return;
    krPushLinkFunc::PushMenuLink(backgroundMenu, attributes, record.stack);
    tracking = false;
}
