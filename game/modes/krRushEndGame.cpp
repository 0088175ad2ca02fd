#include "game/modes/krRushEndGame.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
void WriteNames(krSerializeSave& writer, const std::vector<krString>& names)
{
    writer.WriteInt32(int32_t(names.size()));
    for (const krString& name : names)
        writer.WriteString(name);
}

void ReadNames(krSerializeLoad& reader, std::vector<krString>& names)
{
    // Each name takes at least its count.
    names.resize(size_t(reader.ReadCount(4)));
    for (krString& name : names)
        reader.ReadString(name);
}
} // namespace

void krRushEndGame::DeclareMessages(krMessageDeclarer<krRushEndGame>& messages)
{
    messages.Handle<krTriggerMessage, &krRushEndGame::DoNothing>();
    messages.Handle<krDeadSequence, &krRushEndGame::OnDeadSequenceMessage>();
}

krRushEndGame::~krRushEndGame() = default;

void krRushEndGame::Write(krSerializeSave& writer)
{
    writer.WriteInt32(respect);
    writer.WriteInt32(money);
    writer.WriteInt32(contacts);
    WriteNames(writer, earnedCars);
    WriteNames(writer, lostCars);
    krTrigger::Write(writer);
}

void krRushEndGame::Read(krSerializeLoad& reader)
{
    respect = reader.ReadInt32();
    money = reader.ReadInt32();
    contacts = reader.ReadInt32();
    ReadNames(reader, earnedCars);
    ReadNames(reader, lostCars);
    krTrigger::Read(reader);
}

void krRushEndGame::OnDeadSequence(const krDeadSequenceData& sequence)
{
    krNetScene* scene = context ? context->GetScene() : nullptr;
    if (scene && sequence.nextId > 0 && uint32_t(sequence.nextId) > scene->GetNextEntityId())
        scene->SetNextEntityId(uint32_t(sequence.nextId));
    EnterMessageNameOnce<krTriggerMessage>();
    int32_t instigator = sequence.instigator;
    krSendMessage<krTriggerMessage>(*this, instigator);
}

void krRushEndGame::OnDeadSequenceMessage(krDeadSequenceData* sequence)
{
    OnDeadSequence(*sequence);
}
