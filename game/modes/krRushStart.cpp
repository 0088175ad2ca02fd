/*
 * Handles the race start's three messages. A firing sets up drivers and starts the countdown,
 * krRushStartMessage resets the countdown to a given value, and each update runs the countdown.
 * Both the firing and krRushStartMessage clear startDone_, so step 0 and the start run again for
 * the new countdown.
 */
#include "game/modes/krRushStart.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/scene/krHeldScene.h"
#include "engine/core/scene/krScene.h"
#include "engine/menu/krMenuFunc.h"
#include "game/car/krCarLookup.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/modes/krRaceCar.h"

void krRushStart::DeclareMessages(krMessageDeclarer<krRushStart>& messages)
{
    messages.Handle<krTriggerMessage, &krRushStart::OnTriggerMessage>();
    messages.Handle<krRushStartMessage, &krRushStart::OnRushStartMessage>();
    messages.Handle<krUpdate, &krRushStart::RunCountdown>();
}

krRushStart::krRushStart() = default;

krRushStart::~krRushStart() = default;

void krRushStart::Destroy(void* data)
{
    // The node is taken off the menu functions before the base destroys it.
    UnregisterMenuFunc(this);
    krTrigger::Destroy(data);
}

template <class Fields> void krRushStart::ListFields(Fields& fields)
{
    fields.References(subjects);
}

void krRushStart::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krRushStart::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krRushStart::OnTriggerMessage(int32_t instigator)
{
    // A disabled node ignores the firing: no drivers and no countdown.
    if (!enabled) return;
    // The list is cleared first so it holds only this firing's drivers.
    createdDrivers.clear();
    ReplicateTriggerFire(GetEntityId(), instigator);
    countdown = kStartCountdown;
    startDone_ = false;
    krScene* scene = GetOwnerScene();
    // What the scripts and drivers set off waits until every car has its driver.
    const krHeldScene held(scene);
    // Subjects are walked over a copy, and each subject's answers to krGetTriggerTarget are its
    // cars. An id that names no car is skipped.
    for (const int32_t subject : std::vector<int32_t>(subjects))
    {
        EnterMessageNameOnce<krGetTriggerTarget>();
        for (const int32_t id : TriggerTargetsOf(scene, subject))
            if (krNewCar* car = FindCar(scene, id)) SetUpCar(*car);
    }
}

void krRushStart::OnRushStartMessage(float value)
{
    countdown = value;
    startDone_ = false;
}
