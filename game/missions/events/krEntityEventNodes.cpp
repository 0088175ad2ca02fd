#include "game/missions/events/krEntityEventNodes.h"

#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

#include <algorithm>

namespace
{
// The data version from which the killed event's player test is in a dump.
constexpr int32_t kPlayerOneTestVersion = 76;
} // namespace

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
    if (SendListener(*entity))
    {
        watched.push_back(instigator);
        return;
    }
    krTriggerTargets targets;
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
    if (target != 0) request.push_back(target);
}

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
    return checkAll == 0 || (checkAll == 1 && watched.empty());
}

void krEntityWatchEvent::OnFiring(int32_t* instigator)
{
    WatchInstigator(*instigator);
}

void krEntityWatchEvent::OnTargetQuestion(krTriggerTargets* request)
{
    GetTriggerTarget(*request);
}

void krEntityKilledEvent::DeclareMessages(krMessageDeclarer<krEntityKilledEvent>& messages)
{
    DeclareWatchMessages(messages);
    messages.Handle<krEntityKilled, &krEntityKilledEvent::OnKilledMessage>();
}

// Only a player car that exists and is the killer passes: without player
// slots (a server, a headless run) no kill does.
bool krEntityKilledEvent::KillerIsPlayerOne(int32_t killer) const
{
    const krMessageReceiver* playerCar = context ? context->GetPlayerCar(0) : nullptr;
    return playerCar && krScene::GetEntity(GetOwnerScene(), killer) == playerCar;
}

void krEntityKilledEvent::OnEntityKilled(const krEntityKilledData& kill)
{
    if (!enabled) return;
    CountEvent(kill.killed, kill.killer);
    if (killerMustBePlayer1 == 1 && !KillerIsPlayerOne(kill.killer)) return;
    if (ReadyToFire()) Fire(false);
}

void krEntityKilledEvent::Write(krSerializeSave& writer)
{
    writer.WriteInt32(referMode);
    writer.WriteInt32(checkAll);
    if (writer.dataVersion >= kPlayerOneTestVersion) writer.WriteInt32(killerMustBePlayer1);
    krTrigger::Write(writer);
}

void krEntityKilledEvent::Read(krSerializeLoad& reader)
{
    referMode = reader.ReadInt32();
    checkAll = reader.ReadInt32();
    if (reader.dataVersion >= kPlayerOneTestVersion) killerMustBePlayer1 = reader.ReadInt32();
    krTrigger::Read(reader);
}

void krEntityKilledEvent::OnKilledMessage(krEntityKilledData* kill)
{
    OnEntityKilled(*kill);
}

void krDamageTrigger::DeclareMessages(krMessageDeclarer<krDamageTrigger>& messages)
{
    DeclareWatchMessages(messages);
    messages.Handle<krEntityDamaged, &krDamageTrigger::OnDamagedMessage>();
}

void krDamageTrigger::OnEntityDamaged(const krEntityDamagedData& damage)
{
    if (!enabled) return;
    if (threshold > damage.amount) return;
    CountEvent(damage.damaged, damage.source);
    if (ReadyToFire()) Fire(false);
}

void krDamageTrigger::Write(krSerializeSave& writer)
{
    writer.WriteInt32(referMode);
    writer.WriteInt32(checkAll);
    writer.WriteFloat(threshold);
    krTrigger::Write(writer);
}

void krDamageTrigger::Read(krSerializeLoad& reader)
{
    referMode = reader.ReadInt32();
    checkAll = reader.ReadInt32();
    threshold = reader.ReadFloat();
    krTrigger::Read(reader);
}

void krDamageTrigger::OnDamagedMessage(krEntityDamagedData* damage)
{
    OnEntityDamaged(*damage);
}

void krBuildingTrigger::DeclareMessages(krMessageDeclarer<krBuildingTrigger>& messages)
{
    messages.Handle<krTriggerMessage, &krBuildingTrigger::OnFiring>();
    messages.Handle<krGetTriggerTarget, &krBuildingTrigger::OnTargetQuestion>();
    messages.Handle<krTriggerPreCache, &krBuildingTrigger::OnPreCacheMessage>();
}

void krBuildingTrigger::OnTriggerMessage(int32_t)
{
    Fire(false);
}

void krBuildingTrigger::GetTriggerTarget(krTriggerTargets& request)
{
    request = buildings;
}

void krBuildingTrigger::OnPreCache() {}

void krBuildingTrigger::Write(krSerializeSave& writer)
{
    writer.WriteString(buildingName);
    krTrigger::Write(writer);
}

void krBuildingTrigger::Read(krSerializeLoad& reader)
{
    reader.ReadString(buildingName);
    krTrigger::Read(reader);
}

void krBuildingTrigger::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krBuildingTrigger::OnTargetQuestion(krTriggerTargets* request)
{
    GetTriggerTarget(*request);
}

void krBuildingTrigger::OnPreCacheMessage()
{
    OnPreCache();
}
