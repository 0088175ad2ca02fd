#include "game/missions/actions/krDestroyAIDriver.h"

#include "engine/core/scene/krScene.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

void krDestroyAIDriver::DeclareMessages(krMessageDeclarer<krDestroyAIDriver>& messages)
{
    messages.Handle<krTriggerMessage, &krDestroyAIDriver::OnFiring>();
}

void krDestroyAIDriver::Write(krSerializeSave& writer)
{
    writer.WriteInt8(keepCar);
    krTrigger::Write(writer);
}

void krDestroyAIDriver::Read(krSerializeLoad& reader)
{
    keepCar = uint8_t(reader.ReadInt8());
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
    for (const int32_t link : std::vector<int32_t>(links))
    {
        if (!AskTriggerTargets(scene, link, answer)) continue;
        for (const int32_t id : krTriggerTargets(answer))
            if (krNewCar* car = FindNewCar(scene, id)) RemoveDriver(*car);
    }
}

void krDestroyAIDriver::RemoveDriver(krNewCar& car)
{
    krMessageReceiver* driver = krScene::GetEntity(car.GetOwnerScene(), car.driverId);
    if (!keepCar)
    {
        car.Release(true);
        if (driver) driver->Release(true);
    }
    else if (driver)
    {
        car.driverId = 0;
        driver->Release(true);
    }
}

void krDestroyAIDriver::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}
