/*
 * Starts the finish node's race and ends it, and saves its record. The Lua "FinishStart" call
 * finds the scene's finish node and runs Start. Start points the path finder at the car net,
 * builds the field from the racer sources and clears raceOver_. EndWhenAllFinished checks the
 * field after that and fires the node's links once. Orientation queries are passed on to the lap
 * links. The node's own fields are written or read ahead of the trigger base block, in the order
 * ListFields gives.
 */
#include "game/modes/krFinish.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krRaceCar.h"
#include "game/roadnets/krLevelNets.h"

#include <algorithm>

namespace
{
// These are data versions: a record older than them leaves trackDirection or aiLookAheadTime at
// their defaults (1 and 1.0), as the checkpoint record does for its newer fields.
constexpr int32_t kTrackDirectionFrom = 44;
constexpr int32_t kLookAheadFrom = 45;
} // namespace

void krFinish::DeclareMessages(krMessageDeclarer<krFinish>& messages)
{
    messages.Handle<krTriggerPreCache, &krFinish::OnPreCache>();
    messages.Handle<krGetTriggerTarget, &krFinish::GetTriggerTarget>();
    messages.Handle<krTriggerReset, &krFinish::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krFinish::OnTriggerMessage>();
    messages.Handle<krFinishMessage, &krFinish::OnFinishMessage>();
    messages.Handle<krUpdate, &krFinish::OnUpdate>();
    messages.Handle<krRender, &krFinish::OnRender>();
    messages.Handle<krOrientation, &krFinish::GetOrientation>();
    messages.Handle<krGetTrackDirection, &krFinish::GetTrackDirection>();
}

krFinish::krFinish()
{
    DeclareRaceDeliveryRules();
    // Made before it joins a game: the program's host.
    if (krLuaHost* host = Game().GetScriptHost()) RegisterFinishStart(*host);
}

void krFinish::RegisterFinishStart(krLuaHost& host)
{
    host.Register(&krFinish::FinishStartScript, "FinishStart");
}

krFinish::~krFinish() = default;

// It returns 0 because the call gives no values back to Lua. Only the first krFinish the scene
// finds is started, and with no scene or no finish node the call does nothing.
int krFinish::FinishStartScript(lua_State* state)
{
    krScene* scene = ScriptGame(state).GetScene();
    if (krMessageReceiver* finish = scene ? scene->FindEntityOfClass(krFinish::ClassId) : nullptr)
        static_cast<krFinish*>(finish)->Start();
    return 0;
}

void krFinish::Start()
{
    krLevelNets* nets = context ? context->GetLevelNets() : nullptr;
    // With no context or no level nets, the net is null and the path finder is left without a net
    // for this start.
    pathFinder.net = nets ? nets->CarNet : nullptr;
    raceTime = 0.0f;
    racers.clear();
    krScene* scene = GetOwnerScene();
    // The loop runs over a copy, so if racerSources changes while targets are gathered, this loop
    // is not affected.
    for (const int32_t source : std::vector<int32_t>(racerSources))
    {
        for (const int32_t id : TriggerTargetsOf(scene, source))
        {
            // A car named by two sources races once: twice, it would count
            // each lap twice.
            const auto same = [id](const krFinishRacer& racer) { return racer.car == id; };
            if (std::any_of(racers.begin(), racers.end(), same)) continue;
            racers.push_back({id});
            // Each racer's car gets the start checkpoint's path, which the linking checkpoint
            // wrote into startCheckpoint earlier.
            if (krNewCar* car = FindCar(scene, id)) car->SetLastCheckpoint(startCheckpoint);
        }
    }
    started = 1;
    // raceOver_ is cleared so the new start can fire once more, but raceDecided is not cleared.
    // With no racers, the next call finds nobody holding the race and fires at once.
    raceOver_ = false;
    EndWhenAllFinished();
}

bool krFinish::HoldsTheRace(const krFinishRacer& racer)
{
    if (racer.finished) return false;
    // A car that is gone, or wrecked for good (it counts no lap and is never
    // put back), can no longer finish.
    const krNewCar* car = FindCar(GetOwnerScene(), racer.car);
    // A missing car, or health of exactly 0.0, means the racer no longer holds the race. Health of
    // 0.01 still counts as racing.
    return car && car->Condition().Health() != 0.0f;
}

void krFinish::EndWhenAllFinished()
{
    // Once raceOver_ is set, this returns at the top until Start clears it again, so Fire runs at
    // most once per start.
    if (raceOver_ || std::any_of(racers.begin(), racers.end(),
                                 [this](const krFinishRacer& racer) { return HoldsTheRace(racer); }))
        return;
    raceOver_ = true;
    raceDecided = 1;
    Fire(false);
}

void krFinish::OnTriggerReset()
{
    // Only the field is cleared. raceOver_ and started keep their values until the next Start.
    racers.clear();
}

void krFinish::GetOrientation(krOrientationData& record)
{
    // The lap links can lead back to this node. The guard makes a nested call return with the
    // record untouched, which stops endless recursion.
    if (forwarding_) return;
    forwarding_ = true;
    // The loop runs over a copy of lapLinks. It stops at the first linked entity that answers with
    // a pose, and later links are not asked.
    for (const int32_t id : std::vector<int32_t>(lapLinks))
        if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), id))
            if (krSendMessage<krOrientation>(*entity, record)) break;
    forwarding_ = false;
}

void krFinish::Destroy(void* data)
{
    // The menu registration is removed before the base class tears the trigger down.
    UnregisterMenuFunc(this);
    krTrigger::Destroy(data);
}

template <class Fields> void krFinish::ListFields(Fields& fields)
{
    // The call order here is the record layout, and the same order drives both reading and
    // writing. Moving a line would shift every later field in saved data.
    fields.Int32(lapCount);
    fields.Int32(trackDirection, kTrackDirectionFrom);
    fields.Float(aiLookAheadTime, kLookAheadFrom);
    fields.References(extraLinks);
    fields.References(lapLinks);
    fields.References(racerSources);
}

void krFinish::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krFinish::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}
