/*
 * Builds the action-coloured event nodes on their runtime triggers; each starts with one text
 * line, the action colours and normal links. The damage and killed nodes share one dialog exchange
 * for the two watch flags and show the refer-killer flag as their line. The player car and
 * building nodes each edit one value and keep their line empty.
 */
#include "editor/nodes/krEditEntityEventNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/krFormatBool.h"
#include "editor/nodes/krNodeColours.h"

namespace
{

// The whole flag decides, not its low byte.
void ShowReferKiller(krEditTriggerNode& node, int32_t referMode)
{
    krString shown;
    // referMode != 0 becomes 1 or 0 before formatting, so a stored 0x100 shows True here, while
    // FormatBool given 0x100 directly would show False.
    node.textLines.SetLine(0, krString::Format(u"Refer killer = %ls", FormatBool(shown, referMode != 0)));
    node.SetSelectedFillColor(node_colours::kActionSelected);
    node.SetFillColor(node_colours::kActionFill);
}

void StartEventNode(krEditTriggerNode& node)
{
    node.textLines.SetCount(1);
    node.SetSelectedFillColor(node_colours::kActionSelected);
    node.SetFillColor(node_colours::kActionFill);
    // The runtime trigger's links list holds the normal links of every node started here.
    node.AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
}

// A box shows any stored value but 0 ticked; OK stores 1.
int32_t Ticked(int32_t check)
{
    // Example: a stored 5 shows ticked and comes back as 1 after OK.
    return check != 0 ? 1 : 0;
}

// The two flags both watching events have, around the kind's own value, which
// the caller put into the dialog and takes back.
template <class Dialog, class TakeOwn>
bool ExchangeWatchSettings(krEntityWatchEvent& event, Dialog& dialog, TakeOwn takeOwn)
{
    dialog.ReferToKiller = Ticked(event.referMode);
    dialog.CheckAllEntities = Ticked(event.checkAll);
    if (dialog.DoModal() != ui::kIdOk) return false;
    // These run only after OK: both flags are written back as 0 or 1, then the caller's own value
    // is taken; a cancel leaves the event unchanged.
    event.referMode = Ticked(dialog.ReferToKiller);
    event.checkAll = Ticked(dialog.CheckAllEntities);
    takeOwn();
    return true;
}

} // namespace

void krEditDamageTrigger::DeclareMessages(krMessageDeclarer<krEditDamageTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditDamageTrigger::krEditDamageTrigger()
{
    StartEventNode(*this);
    UpdateTexts();
}

void krEditDamageTrigger::Read(krSerializeLoad& reader)
{
    krDamageTrigger::Read(reader);
    UpdateTexts();
}

bool krEditDamageTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krDamageTriggerDialog dialog;
    // Put into the dialog before the exchange, and taken back by the lambda only after OK.
    dialog.Threshold = threshold;
    if (!ExchangeWatchSettings(*this, dialog, [&] { threshold = dialog.Threshold; })) return false;
    UpdateTexts();
    return true;
}

void krEditDamageTrigger::UpdateTexts()
{
    ShowReferKiller(*this, referMode);
}

void krEditEntityKilledEvent::DeclareMessages(krMessageDeclarer<krEditEntityKilledEvent>& messages)
{
    DeclareNodeMessages(messages);
}

krEditEntityKilledEvent::krEditEntityKilledEvent()
{
    StartEventNode(*this);
    UpdateTexts();
}

void krEditEntityKilledEvent::Read(krSerializeLoad& reader)
{
    krEntityKilledEvent::Read(reader);
    UpdateTexts();
}

bool krEditEntityKilledEvent::ShowSettings(ui::WindowId /*parent*/)
{
    krEntityKilledEventDialog dialog;
    // The kind's own flag is normalised in both directions, like the shared ones.
    dialog.KillerMustBePlayer1 = Ticked(killerMustBePlayer1);
    if (!ExchangeWatchSettings(*this, dialog,
                               [&] { killerMustBePlayer1 = Ticked(dialog.KillerMustBePlayer1); }))
        return false;
    UpdateTexts();
    return true;
}

void krEditEntityKilledEvent::UpdateTexts()
{
    ShowReferKiller(*this, referMode);
}

// Subject and alternate links are offered although no list keeps them.
bool krEditEntityKilledEvent::SupportsLinkKind(int32_t kind) const
{
    // Every kind in range except target; a negative kind, or one of Count or more, is refused.
    return kind >= 0 && kind < krLinkKind::Count && kind != krLinkKind::Target;
}

void krEditPlayerCarTrigger::DeclareMessages(krMessageDeclarer<krEditPlayerCarTrigger>& messages)
{
    DeclareNodeMessages(messages);
}

krEditPlayerCarTrigger::krEditPlayerCarTrigger()
{
    // No UpdateTexts is called, so the one line stays empty.
    StartEventNode(*this);
}

void krEditPlayerCarTrigger::Read(krSerializeLoad& reader)
{
    krPlayerCarTrigger::Read(reader);
    // Read only restores the colours; the node shows no text for the number.
    SetSelectedFillColor(node_colours::kActionSelected);
    SetFillColor(node_colours::kActionFill);
}

bool krEditPlayerCarTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krPlayerCarTriggerDialog dialog;
    dialog.Value = number;
    if (dialog.DoModal() != ui::kIdOk) return false;
    number = dialog.Value;
    SetSelectedFillColor(node_colours::kActionSelected);
    SetFillColor(node_colours::kActionFill);
    return true;
}

void krEditBuildingTrigger::DeclareMessages(krMessageDeclarer<krEditBuildingTrigger>& messages)
{
    // The orientation message is declared before the node's own messages.
    messages.Handle<krTriggerSendOrientation, &krEditBuildingTrigger::SetOrientationFromMessage>();
    DeclareNodeMessages(messages);
}

krEditBuildingTrigger::krEditBuildingTrigger()
{
    StartEventNode(*this);
    // Set on the runtime part for every new building node.
    unconditionalLinks = true;
}

bool krEditBuildingTrigger::ShowSettings(ui::WindowId /*parent*/)
{
    krBuildingTriggerDialog dialog;
    // There is no Read override: a loaded building node uses the kind's Read and keeps the colours
    // set at construction.
    dialog.Name = buildingName.ToUtf8();
    if (dialog.DoModal() != ui::kIdOk) return false;
    buildingName = krString::FromUtf8(dialog.Name.c_str());
    SetSelectedFillColor(node_colours::kActionSelected);
    SetFillColor(node_colours::kActionFill);
    return true;
}
