/*
 * Edits a trigger target node whose line is its name. It handles the game's orientation message,
 * has normal links, and keeps one target link in the single slot parentEntity. Both the copy
 * constructor and Read call LeaveDirectory, so a copied or loaded target ends up outside the
 * game's lists.
 */
#include "editor/nodes/krEditTriggerTargetNode.h"

#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/nodes/krNodeColours.h"

void krEditTriggerTarget::DeclareMessages(krMessageDeclarer<krEditTriggerTarget>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditTriggerTarget::SetOrientationFromMessage>();
    DeclareNodeMessages(messages);
}

krEditTriggerTarget::krEditTriggerTarget()
{
    textLines.SetCount(1);
    UpdateTexts();
    AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
    // parentEntity is a slot, not a list, so the node holds at most one target link.
    SetLinkSlot(&krTriggerTarget::parentEntity, krLinkKind::Target);
}

// The copy is in no game's list either.
krEditTriggerTarget::krEditTriggerTarget(const krEditTriggerTarget& source) : krEditTrigger(source)
{
    LeaveDirectory();
}

void krEditTriggerTarget::Read(krSerializeLoad& reader)
{
    krTriggerTarget::Read(reader);
    // Runs after the base Read, so the loaded node ends up outside the game's lists.
    LeaveDirectory();
    UpdateTexts();
}

bool krEditTriggerTarget::ShowSettings(ui::WindowId /*parent*/)
{
    krTriggerTargetDialog dialog;
    dialog.Name = name.ToUtf8();
    if (dialog.DoModal() != ui::kIdOk) return false;
    name = krString::FromUtf8(dialog.Name.c_str());
    UpdateTexts();
    return true;
}

bool krEditTriggerTarget::SupportsLinkKind(int32_t kind) const
{
    // A target link is offered only while parentEntity is 0; every kind other than Target and
    // Normal is refused.
    if (kind == krLinkKind::Target) return parentEntity == 0;
    return kind == krLinkKind::Normal;
}

void krEditTriggerTarget::SetOrientationFromMessage(const krTriggerSendOrientationData& pose)
{
    // The line is not rebuilt, since it shows only the name.
    position = pose.position;
    orientation = pose.orientation;
}

void krEditTriggerTarget::UpdateTexts()
{
    textLines.SetLine(0, name);
    SetSelectedFillColor(node_colours::kActionSelected);
    SetFillColor(node_colours::kActionFill);
}
