/*
 * Implements the control-item, give-item and entity-cache nodes. The item nodes keep their names
 * in static krChoiceList objects, filled from their constructors and indexed by the stored
 * control, action and item values to build the text lines. The cache node opens its dialog but
 * writes nothing back, and a copy of it is reset.
 */
#include "editor/world/krEditItemNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"

krChoiceList krEditControlItem::itemNames;
krChoiceList krEditControlItem::stateNames;
// krEditGiveItem has its own itemNames list, separate from krEditControlItem's even though the
// name is the same.
krChoiceList krEditGiveItem::itemNames;

void krEditControlItem::DeclareMessages(krMessageDeclarer<krEditControlItem>& messages)
{
    DeclareNodeMessages(messages);
}

krEditControlItem::krEditControlItem() : krEditWorldNode(2)
{
    itemNames.FillOnce({u"Boost", u"Special", u"Weapon", u"Horn", u"Handbrake"});
    stateNames.FillOnce({u"Stop", u"Start"});
    unconditionalLinks = true;
    AddLinkStorage(&krControlItem::targetLinks, krLinkKind::Target);
    // targetLinks is a Target list, and subjectLink is the single Subject slot.
    SetLinkSlot(&krControlItem::subjectLink, krLinkKind::Subject);
    Refresh();
}

bool krEditControlItem::ShowSettings(ui::WindowId /*parent*/)
{
    // Unlike the give-item dialog, this one receives no name list; only the two indexes pass.
    krControlItemDialog dialog;
    dialog.Item = control;
    dialog.Action = action;
    return RunSettings(dialog,
                       [&]
                       {
                           control = dialog.Item;
                           action = dialog.Action;
                       });
}

void krEditControlItem::RefreshTexts()
{
    textLines.SetLine(0, itemNames.At(control));
    // action 0 shows "Stop" and 1 shows "Start".
    textLines.SetLine(1, stateNames.At(action));
}

void krEditGiveItem::DeclareMessages(krMessageDeclarer<krEditGiveItem>& messages)
{
    DeclareNodeMessages(messages);
}

krEditGiveItem::krEditGiveItem() : krEditWorldNode(1)
{
    itemNames.FillOnce({u"Nothing", u"No special", u"No weapon", u"Boost", u"Rock", u"Airstrike", u"Flamer",
                        u"Mines", u"Minigun", u"Missile", u"Rocket"});
    unconditionalLinks = true;
    AddLinkStorage(&krGiveItem::targetLinks, krLinkKind::Target);
    Refresh();
}

bool krEditGiveItem::ShowSettings(ui::WindowId /*parent*/)
{
    krGiveItemDialog dialog;
    dialog.items = itemNames.Utf8Words();
    dialog.Item = item;
    return RunSettings(dialog, [&] { item = dialog.Item; });
}

void krEditGiveItem::RefreshTexts()
{
    // item indexes the eleven names: 0 shows "Nothing", 3 "Boost" and 10 "Rocket".
    textLines.SetLine(0, itemNames.At(item));
}

void krEditEntityCache::DeclareMessages(krMessageDeclarer<krEditEntityCache>& messages)
{
    DeclareNodeMessages(messages);
}

krEditEntityCache::krEditEntityCache() : krEditWorldNode(2)
{
    unconditionalLinks = true;
    Refresh();
}

bool krEditEntityCache::ShowSettings(ui::WindowId /*parent*/)
{
    krEntityCacheDialog dialog;
    // The lambda is empty, so no field changes whatever the dialog returns.
    return RunSettings(dialog, [] {});
}

void krEditEntityCache::OnCopied()
{
    // The copy is reset through OnTriggerReset.
    OnTriggerReset();
}
