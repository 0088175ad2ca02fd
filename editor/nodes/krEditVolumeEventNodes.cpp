/*
 * Shared helpers for the volume event nodes: the refer-target line with the action colours, the
 * dialog that edits the refer mode, and the rule for which nodes may link in.
 */
#include "editor/nodes/krEditVolumeEventNodes.h"

#include "editor/dialogs/krSettingsDialogs.h"
#include "editor/krFormatBool.h"
#include "editor/nodes/krNodeColours.h"
#include "game/missions/logic/krVolumeTrigger.h"

void volume_event_node::UpdateTexts(krEditTriggerNode& node, int32_t referMode)
{
    // Any value but 0 refers (the whole number, not its low byte).
    krString shown;
    node.textLines.SetLine(0, krString::Format(u"Refer target = %ls", FormatBool(shown, referMode != 0)));
    node.SetSelectedFillColor(node_colours::kActionSelected);
    node.SetFillColor(node_colours::kActionFill);
}

bool volume_event_node::EditReferMode(int32_t& referMode)
{
    krEnterLeaveEventDialog dialog;
    // referMode passes to the dialog unchanged and is written back only on OK.
    dialog.ReferToTarget = referMode;
    if (dialog.DoModal() != ui::kIdOk) return false;
    referMode = dialog.ReferToTarget;
    return true;
}

bool volume_event_node::AcceptsLinkFrom(krEditNode& source, int32_t kind)
{
    // Every kind but Normal is accepted; a normal link must come from a volume trigger, and a
    // source without a trigger is refused.
    if (kind != krLinkKind::Normal) return true;
    const krMessageReceiver* trigger = source.GetTrigger();
    return trigger && trigger->GetClassId() == krVolumeTrigger::ClassId;
}
