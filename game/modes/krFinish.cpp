#include "game/modes/krFinish.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krRaceCar.h"
#include "game/world/nets/krLevelNets.h"

#include <algorithm>

namespace
{
constexpr int32_t kTrackDirectionFrom = 44;
constexpr int32_t kLookAheadFrom = 45;
} // namespace

void krFinish::DeclareMessages(krMessageDeclarer<krFinish>& messages)
{
    messages.Handle<krTriggerPreCache, &krFinish::OnPreCacheMessage>();
    messages.Handle<krGetTriggerTarget, &krFinish::OnTargetsMessage>();
    messages.Handle<krTriggerReset, &krFinish::OnResetMessage>();
    messages.Handle<krTriggerMessage, &krFinish::OnFiring>();
    messages.Handle<krFinishMessage, &krFinish::OnFinishMessageMessage>();
    messages.Handle<krUpdate, &krFinish::OnUpdateMessage>();
    messages.Handle<krRender, &krFinish::OnRenderMessage>();
    messages.Handle<krOrientation, &krFinish::OnOrientationMessage>();
}

krFinish::krFinish()
{
    DeclareRaceDeliveryRules();
    if (scriptHost) RegisterFinishStart(*scriptHost);
}

void krFinish::RegisterFinishStart(krLuaHost& host)
{
    host.Register(&krFinish::FinishStartScript, "FinishStart");
}

krFinish::~krFinish() = default;

int krFinish::FinishStartScript(lua_State*)
{
    krScene* scene = RunningGame().GetScene();
    if (krMessageReceiver* finish = scene ? scene->FindEntityOfClass(krFinish::ClassId) : nullptr)
        static_cast<krFinish*>(finish)->Start();
    return 0;
}

void krFinish::Start()
{
    krLevelNets* nets = context ? context->GetLevelNets() : nullptr;
    pathFinder.net = nets ? nets->CarNet : nullptr;
    raceTime = 0.0f;
    racers.clear();
    krScene* scene = GetOwnerScene();
    for (const int32_t source : std::vector<int32_t>(racerSources))
    {
        krTriggerTargets cars;
        if (krMessageReceiver* entity = krScene::GetEntity(scene, source))
            krSendMessage<krGetTriggerTarget>(*entity, cars);
        for (const int32_t id : cars)
        {
            // A car named by two sources races once: twice, it would count
            // each lap twice.
            const auto same = [id](const krFinishRacer& racer) { return racer.car == id; };
            if (std::any_of(racers.begin(), racers.end(), same)) continue;
            racers.push_back({id});
            if (krNewCar* car = FindRaceCar(scene, id)) car->race.lastCheckpoint = startCheckpoint;
        }
    }
    started = 1;
    raceOver_ = false;
    EndWhenAllFinished();
}

void krFinish::EndWhenAllFinished()
{
    const auto finished = [](const krFinishRacer& racer) { return racer.finished != 0; };
    if (raceOver_ || !std::all_of(racers.begin(), racers.end(), finished)) return;
    raceOver_ = true;
    raceDecided = 1;
    Fire(false);
}

void krFinish::OnTriggerReset()
{
    racers.clear();
}

void krFinish::GetOrientation(krOrientationData& record)
{
    if (forwarding_) return;
    forwarding_ = true;
    for (const int32_t id : std::vector<int32_t>(lapLinks))
        if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), id))
            if (krSendMessage<krOrientation>(*entity, record)) break;
    forwarding_ = false;
}

void krFinish::Destroy(void* data)
{
    UnregisterMenuFunc(this);
    krTrigger::Destroy(data);
}

void krFinish::Write(krSerializeSave& writer)
{
    writer.WriteInt32(lapCount);
    writer.WriteInt32(trackDirection);
    writer.WriteFloat(aiLookAheadTime);
    for (const std::vector<int32_t>* list : {&extraLinks, &lapLinks, &racerSources})
        writer.WriteReferenceList(*list);
    krTrigger::Write(writer);
}

void krFinish::Read(krSerializeLoad& reader)
{
    lapCount = reader.ReadInt32();
    if (reader.dataVersion >= kTrackDirectionFrom) trackDirection = reader.ReadInt32();
    if (reader.dataVersion >= kLookAheadFrom) aiLookAheadTime = reader.ReadFloat();
    for (std::vector<int32_t>* list : {&extraLinks, &lapLinks, &racerSources})
        reader.ReadReferenceList(*list);
    krTrigger::Read(reader);
}

void krFinish::OnPreCacheMessage()
{
    OnPreCache();
}

void krFinish::OnTargetsMessage(krTriggerTargets* targets)
{
    GetTriggerTarget(*targets);
}

void krFinish::OnResetMessage()
{
    OnTriggerReset();
}

void krFinish::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krFinish::OnFinishMessageMessage(krEntityIdData* lap)
{
    OnFinishMessage(*lap);
}

void krFinish::OnUpdateMessage(krUpdateData* step)
{
    OnUpdate(*step);
}

void krFinish::OnRenderMessage(krRenderContext* render)
{
    OnRender(*render);
}

void krFinish::OnOrientationMessage(krOrientationData* record)
{
    GetOrientation(*record);
}
