/*
 * Reads and writes the damage node's links, type and amount through one field list. When
 * triggered, it builds one damage record and sends it to every entity the target links answer.
 */
#include "game/missions/actions/krHurtEntity.h"

#include "engine/core/scene/krScene.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

void krHurtEntity::DeclareMessages(krMessageDeclarer<krHurtEntity>& messages)
{
    messages.Handle<krTriggerMessage, &krHurtEntity::OnTriggerMessage>();
}

// Writing and reading share this list, so its order is the record layout; the base trigger's data
// follows it.
template <class Fields> void krHurtEntity::ListFields(Fields& fields)
{
    fields.References(targetLinks);
    fields.Reference(sourceLink);
    fields.Int32(damageType);
    fields.Float(damage);
}

void krHurtEntity::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krHurtEntity::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krHurtEntity::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    krScene* scene = GetOwnerScene();
    // A receiver that removes entities, this node among them, only detaches
    // them until the action is over.
    const krTriggerFiringScope scope(scene, GetEntityId());
    // When the firing scope is not entered, nothing is sent and the links do not fire.
    if (!scope.Entered()) return;
    const krTriggerTargets sources = TriggerTargetsOf(scene, sourceLink);
    krDamageMessageData record{};
    // The source is 0 when the source link answers nothing, for example with sourceLink 0 or a
    // missing entity; otherwise it is the last id answered.
    record.source = sources.empty() ? 0 : sources.back();
    record.amount = damage;
    record.kind = damageType;
    record.unconditional = 1;
    // Without target links the instigator is asked in a link's place, so it stands as the only
    // target.
    const std::vector<int32_t> targets = targetLinks.empty() ? std::vector<int32_t>{instigator} : targetLinks;
    for (const int32_t target : targets)
    {
        krTriggerTargets answer;
        // A link that is missing or does not answer is skipped, and an answer with several ids
        // damages each of them.
        if (!AskTriggerTargets(scene, target, answer)) continue;
        for (const int32_t id : answer)
            if (krMessageReceiver* entity = krScene::GetEntity(scene, id))
                krSendMessage<krDamageMessage>(*entity, record);
    }
    // The links fire only after every record has been sent.
    Fire(false);
}
