#include "game/modes/krRushStart.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFunc.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krRaceCar.h"

void krRushStart::DeclareMessages(krMessageDeclarer<krRushStart>& messages)
{
    messages.Handle<krTriggerMessage, &krRushStart::OnFiring>();
    messages.Handle<krRushStartMessage, &krRushStart::OnRushStartMessageMessage>();
    messages.Handle<krUpdate, &krRushStart::OnUpdateMessage>();
}

krRushStart::krRushStart() = default;

krRushStart::~krRushStart() = default;

void krRushStart::Destroy(void* data)
{
    UnregisterMenuFunc(this);
    krTrigger::Destroy(data);
}

void krRushStart::Write(krSerializeSave& writer)
{
    writer.WriteReferenceList(subjects);
    krTrigger::Write(writer);
}

void krRushStart::Read(krSerializeLoad& reader)
{
    reader.ReadReferenceList(subjects);
    krTrigger::Read(reader);
}

void krRushStart::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    createdDrivers.clear();
    ReplicateTriggerFire(GetEntityId(), instigator);
    countdown = kStartCountdown;
    startDone_ = false;
    krScene* scene = GetOwnerScene();
    // What the scripts and drivers set off waits until every car has its driver.
    const krHeldScene held(scene);
    for (const int32_t subject : std::vector<int32_t>(subjects))
    {
        EnterMessageNameOnce<krGetTriggerTarget>();
        for (const int32_t id : TriggerTargetsOf(scene, subject))
            if (krNewCar* car = FindRaceCar(scene, id)) SetUpCar(*car);
    }
}

void krRushStart::OnRushStartMessage(float value)
{
    countdown = value;
    startDone_ = false;
}

void krRushStart::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krRushStart::OnRushStartMessageMessage(float* value)
{
    OnRushStartMessage(*value);
}

void krRushStart::OnUpdateMessage(krUpdateData* step)
{
    RunCountdown(*step);
}
