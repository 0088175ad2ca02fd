/*
 * Removes AI drivers, and their cars unless keepCar is set, from the firing node's scene. The
 * single keepCar field goes through ListFields for both Write and Read, before the base block.
 * Firing gathers targets from each link and hands each car found to RemoveDriver.
 */
#include "game/missions/actions/krDestroyAIDriver.h"

#include "engine/core/scene/krScene.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

void krDestroyAIDriver::DeclareMessages(krMessageDeclarer<krDestroyAIDriver>& messages)
{
    messages.Handle<krTriggerMessage, &krDestroyAIDriver::OnTriggerMessage>();
}

template <class Fields> void krDestroyAIDriver::ListFields(Fields& fields)
{
    fields.Int8(keepCar);
}

void krDestroyAIDriver::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krDestroyAIDriver::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krDestroyAIDriver::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krScene* scene = GetOwnerScene();
    // Removals wait for the end of the action, which may remove this node too.
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    krTriggerTargets answer;
    // Loops over copies of the link list and of each answer, so removals made during the loop
    // cannot disturb the iteration.
    for (const int32_t link : std::vector<int32_t>(links))
    {
        if (!AskTriggerTargets(scene, link, answer)) continue;
        for (const int32_t id : krTriggerTargets(answer))
            if (krNewCar* car = FindCar(scene, id)) RemoveDriver(*car);
    }
}

void krDestroyAIDriver::RemoveDriver(krNewCar& car)
{
    // The driver is looked up before any release, while the car can still name it.
    krMessageReceiver* driver = krScene::GetEntity(car.GetOwnerScene(), car.Crew().DriverId());
    if (!keepCar)
    {
        car.Release(true);
        if (driver) driver->Release(true);
    }
    else if (driver)
    {
        // Clearing the driver slot first leaves the kept car naming no entity once the driver is
        // released.
        car.SetDriver(0);
        driver->Release(true);
    }
}
