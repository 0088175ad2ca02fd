/*
 * Implements the bookkeeping the watching nodes share, with the killed, damage and building nodes
 * on top of it. A firing goes through WatchInstigator, which fills watched and registers the node
 * as a listener. Each later killed or damaged message passes through CountEvent and then
 * ReadyToFire before Fire. Each node's fields go through one ListFields template, followed by the
 * base trigger record, so Read and Write keep the same order.
 */
#include "game/missions/events/krEntityEventNodes.h"

#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>

namespace
{
// The data version from which the killed event's player test is in a dump.
constexpr int32_t kPlayerOneTestVersion = 76;
} // namespace

// True when the entity handled the listener message, i.e. the send returned non-zero.
bool krEntityWatchEvent::SendListener(krMessageReceiver& entity)
{
    krEntityIdData listener{GetEntityId()};
    return krSendMessage<krAddEntityListener>(entity, listener) != 0;
}

void krEntityWatchEvent::WatchInstigator(int32_t instigator)
{
    krScene* scene = GetOwnerScene();
    krMessageReceiver* entity = krScene::GetEntity(scene, instigator);
    if (!entity) return;
    // An entity that takes listeners is watched itself, and its trigger targets are not asked for.
    if (SendListener(*entity))
    {
        watched.push_back(instigator);
        return;
    }
    krTriggerTargets targets;
    // An instigator that neither takes listeners nor answers for targets adds nothing to watch.
    if (!krSendMessage<krGetTriggerTarget>(*entity, targets)) return;
    for (const int32_t id : targets)
    {
        // Kept also when no such entity exists.
        watched.push_back(id);
        if (krMessageReceiver* watchedEntity = krScene::GetEntity(scene, id)) SendListener(*watchedEntity);
    }
}

void krEntityWatchEvent::GetTriggerTarget(krTriggerTargets& request)
{
    // Before any qualifying event the request gets nothing.
    if (target != 0) request.push_back(target);
}

// Only the first matching entry goes: {5,5,7} with victim 5 leaves {5,7}. A victim that is not
// watched still sets the target, and a referMode other than 0 or 1 leaves the target as it was.
void krEntityWatchEvent::CountEvent(int32_t victim, int32_t perpetrator)
{
    const auto found = std::find(watched.begin(), watched.end(), victim);
    if (found != watched.end()) watched.erase(found);
    if (referMode == 0)
        target = victim;
    else if (referMode == 1)
        target = perpetrator;
}

bool krEntityWatchEvent::ReadyToFire() const
{
    // With checkAll 1 and {7} still watched this is false; a checkAll of 2 is never ready.
    return checkAll == 0 || (checkAll == 1 && watched.empty());
}

void krEntityKilledEvent::DeclareMessages(krMessageDeclarer<krEntityKilledEvent>& messages)
{
    DeclareWatchMessages(messages);
    messages.Handle<krEntityKilled, &krEntityKilledEvent::OnEntityKilled>();
}

// Only a player car that exists and is the killer passes: without player
// slots (a server, a headless run) no kill does.
bool krEntityKilledEvent::KillerIsPlayerOne(int32_t killer) const
{
    // Without a running game context no killer passes.
    const krMessageReceiver* playerCar = context ? context->GetPlayerCar(0) : nullptr;
    return playerCar && krScene::GetEntity(GetOwnerScene(), killer) == playerCar;
}

void krEntityKilledEvent::OnEntityKilled(const krEntityKilledData& kill)
{
    if (!enabled) return;
    // Counting comes before the player test, so a kill by someone else still takes its entry off
    // and sets the target, just without firing.
    CountEvent(kill.killed, kill.killer);
    if (killerMustBePlayer1 == 1 && !KillerIsPlayerOne(kill.killer)) return;
    if (ReadyToFire()) Fire(false);
}

template <class Fields> void krEntityKilledEvent::ListFields(Fields& fields)
{
    fields.Int32(referMode);
    fields.Int32(checkAll);
    // Older dumps keep the default of 0, which skips the test.
    fields.Int32(killerMustBePlayer1, kPlayerOneTestVersion);
}

void krEntityKilledEvent::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krEntityKilledEvent::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krDamageTrigger::DeclareMessages(krMessageDeclarer<krDamageTrigger>& messages)
{
    DeclareWatchMessages(messages);
    messages.Handle<krEntityDamaged, &krDamageTrigger::OnEntityDamaged>();
}

void krDamageTrigger::OnEntityDamaged(const krEntityDamagedData& damage)
{
    if (!enabled) return;
    // A threshold of 10 counts an amount of 10 but ignores 9.5, which touches neither the list nor
    // the target.
    if (threshold > damage.amount) return;
    CountEvent(damage.damaged, damage.source);
    if (ReadyToFire()) Fire(false);
}

template <class Fields> void krDamageTrigger::ListFields(Fields& fields)
{
    fields.Int32(referMode);
    fields.Int32(checkAll);
    fields.Float(threshold);
}

void krDamageTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krDamageTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krBuildingTrigger::DeclareMessages(krMessageDeclarer<krBuildingTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krBuildingTrigger::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krBuildingTrigger::GetTriggerTarget>();
    messages.Handle<krTriggerPreCache, &krBuildingTrigger::OnPreCache>();
}

void krBuildingTrigger::OnTriggerMessage(int32_t)
{
    // Fires on every firing, whoever the instigator and whether enabled or not.
    Fire(false);
}

void krBuildingTrigger::GetTriggerTarget(krTriggerTargets& request)
{
    // An empty building list empties the asker's list, so a watching node fired by this node ends
    // up watching nothing.
    request = buildings;
}

void krBuildingTrigger::OnPreCache() {}

template <class Fields> void krBuildingTrigger::ListFields(Fields& fields)
{
    // The only field this node stores.
    fields.String(buildingName);
}

void krBuildingTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krBuildingTrigger::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}
