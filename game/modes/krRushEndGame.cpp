/*
 * Saves and reads the rush end-game values and handles two messages. A firing goes to DoNothing.
 * krDeadSequence first raises the game scene's next entity id, then fires the node itself with the
 * carried instigator, which again does nothing. ListFields is the single field list that Write and
 * Read both walk, so the two stay in step; in both, the node's own fields come before the
 * krTrigger part.
 */
#include "game/modes/krRushEndGame.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krRushEndGame::DeclareMessages(krMessageDeclarer<krRushEndGame>& messages)
{
    messages.Handle<krTriggerMessage, &krRushEndGame::DoNothing>();
    messages.Handle<krDeadSequence, &krRushEndGame::OnDeadSequence>();
}

krRushEndGame::~krRushEndGame() = default;

template <class Fields> void krRushEndGame::ListFields(Fields& fields)
{
    fields.Int32(respect);
    fields.Int32(money);
    fields.Int32(contacts);
    fields.Strings(earnedCars);
    fields.Strings(lostCars);
}

void krRushEndGame::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krRushEndGame::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krRushEndGame::OnDeadSequence(const krDeadSequenceData& sequence)
{
    krNetScene* scene = context ? context->GetScene() : nullptr;
    // Only a positive id above the current one moves it. With the next id at 500, 480 leaves it
    // and 520 sets it.
    if (scene && sequence.nextId > 0 && uint32_t(sequence.nextId) > scene->GetNextEntityId())
        scene->SetNextEntityId(uint32_t(sequence.nextId));
    EnterMessageNameOnce<krTriggerMessage>();
    int32_t instigator = sequence.instigator;
    krSendMessage<krTriggerMessage>(*this, instigator);
}
