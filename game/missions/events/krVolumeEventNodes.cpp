#include "game/missions/events/krVolumeEventNodes.h"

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
    if (referMode == 0)
        target = event.entity;
    else if (referMode == 1)
        target = event.target;
    Fire(false);
}

void krVolumeEventNode::GetTriggerTarget(krTriggerTargets& request)
{
    if (target != 0) request.push_back(target);
}

void krVolumeEventNode::Write(krSerializeSave& writer)
{
    writer.WriteInt32(referMode);
    krTrigger::Write(writer);
}

void krVolumeEventNode::Read(krSerializeLoad& reader)
{
    referMode = reader.ReadInt32();
    krTrigger::Read(reader);
}

void krVolumeEventNode::OnVolumeMessage(krVolumeData* event)
{
    OnVolumeEvent(*event);
}

void krVolumeEventNode::OnTargetQuestion(krTriggerTargets* request)
{
    GetTriggerTarget(*request);
}

void krPlayerCarTrigger::DeclareMessages(krMessageDeclarer<krPlayerCarTrigger>& messages)
{
    messages.Handle<krUpdate, &krPlayerCarTrigger::OnUpdateMessage>();
    messages.Handle<krTriggerMessage, &krPlayerCarTrigger::OnFiring>();
    messages.Handle<krVolumeEnter, &krPlayerCarTrigger::OnEnterMessage>();
    messages.Handle<krVolumeNear, &krPlayerCarTrigger::OnNearMessage>();
    messages.Handle<krVolumeLeave, &krPlayerCarTrigger::OnLeaveMessage>();
}

void krPlayerCarTrigger::OnUpdate(krUpdateData&) {}

void krPlayerCarTrigger::OnTriggerMessage(int32_t instigator)
{
    if (enabled) instigators.push_back(instigator);
}

void krPlayerCarTrigger::OnVolumeEnter(krVolumeData&) {}

void krPlayerCarTrigger::OnVolumeNear(krVolumeData&) {}

void krPlayerCarTrigger::OnVolumeLeave(krVolumeData&) {}

void krPlayerCarTrigger::Write(krSerializeSave& writer)
{
    for (const int32_t side : editorRect)
        writer.WriteInt32(side);
    writer.WriteFloat(number);
    krTrigger::Write(writer);
}

void krPlayerCarTrigger::Read(krSerializeLoad& reader)
{
    for (int32_t& side : editorRect)
        side = reader.ReadInt32();
    if (reader.dataVersion >= kPlayerCarNumberVersion) number = reader.ReadFloat();
    krTrigger::Read(reader);
}

void krPlayerCarTrigger::OnUpdateMessage(krUpdateData* step)
{
    OnUpdate(*step);
}

void krPlayerCarTrigger::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krPlayerCarTrigger::OnEnterMessage(krVolumeData* event)
{
    OnVolumeEnter(*event);
}

void krPlayerCarTrigger::OnNearMessage(krVolumeData* event)
{
    OnVolumeNear(*event);
}

void krPlayerCarTrigger::OnLeaveMessage(krVolumeData* event)
{
    OnVolumeLeave(*event);
}
