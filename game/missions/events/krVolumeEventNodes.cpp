/*
 * Holds the shared code of the enter, leave and near event nodes and the player-car node. A volume
 * event picks a target by referMode and fires; target questions then read that target. The
 * player-car node only collects the instigators it is sent. Each Write and Read lists its own
 * fields before the base block, in matching order.
 */
#include "game/missions/events/krVolumeEventNodes.h"

#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// The data version from which the player-car node's number is in a dump.
constexpr int32_t kPlayerCarNumberVersion = 50;
} // namespace

void krVolumeEventNode::OnVolumeEvent(const krVolumeData& event)
{
    if (!enabled) return;
    // For example, referMode 1 takes event.target, and referMode 2 keeps the target from the
    // previous event.
    if (referMode == 0)
        target = event.entity;
    else if (referMode == 1)
        target = event.target;
    Fire(false);
}

void krVolumeEventNode::GetTriggerTarget(krTriggerTargets& request)
{
    // A target of 0 adds nothing, so a node that has not yet seen an event answers with no target.
    if (target != 0) request.push_back(target);
}

template <class Fields> void krVolumeEventNode::ListFields(Fields& fields)
{
    // Present in every data version, so it is read unconditionally.
    fields.Int32(referMode);
}

void krVolumeEventNode::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krVolumeEventNode::Read(krSerializeLoad& reader)
{
    // Must list the same fields in the same order as Write, or the base block would be read from
    // the wrong offset.
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krPlayerCarTrigger::DeclareMessages(krMessageDeclarer<krPlayerCarTrigger>& messages)
{
    // The update and volume handlers have empty bodies; only the trigger handler does anything.
    messages.Handle<krUpdate, &krPlayerCarTrigger::OnUpdate>();
    messages.Handle<krTriggerMessage, &krPlayerCarTrigger::OnTriggerMessage>();
    messages.Handle<krVolumeEnter, &krPlayerCarTrigger::OnVolumeEnter>();
    messages.Handle<krVolumeNear, &krPlayerCarTrigger::OnVolumeNear>();
    messages.Handle<krVolumeLeave, &krPlayerCarTrigger::OnVolumeLeave>();
}

void krPlayerCarTrigger::OnUpdate(krUpdateData&) {}

void krPlayerCarTrigger::OnTriggerMessage(int32_t instigator)
{
    // A disabled node drops the firing, and nothing here clears the list.
    if (enabled) instigators.push_back(instigator);
}

void krPlayerCarTrigger::OnVolumeEnter(krVolumeData&) {}

void krPlayerCarTrigger::OnVolumeNear(krVolumeData&) {}

void krPlayerCarTrigger::OnVolumeLeave(krVolumeData&) {}

template <class Fields> void krPlayerCarTrigger::ListFields(Fields& fields)
{
    fields.Int32s(editorRect);
    // Files before version 50 leave number at 0.0.
    fields.Float(number, kPlayerCarNumberVersion);
}

void krPlayerCarTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krPlayerCarTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}
