#include "game/missions/actions/krCreateAIDriver.h"

#include "engine/core/scene/krScene.h"
#include "game/ai/krAIDriver.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCreateEntityBase.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

#include <memory>

void krCreateAIDriver::DeclareMessages(krMessageDeclarer<krCreateAIDriver>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateAIDriver::OnFiring>();
    messages.Handle<krGetTriggerTarget, &krCreateAIDriver::OnTargetQuestion>();
}

void krCreateAIDriver::Write(krSerializeSave& writer)
{
    writer.WriteReferenceList(targetLinks);
    writer.WriteInt32(weaponLevel);
    writer.WriteInt8(spawnNearTarget);
    writer.WriteInt8(spawnRockets);
    writer.WriteInt8(hornOn);
    writer.WriteInt8(followPath);
    writer.WriteString(firstPathNode);
    writer.WriteInt8(respawnNearTarget);
    writer.WriteInt8(lightsOn);
    writer.WriteInt8(nonAggressive);
    writer.WriteFloat(maxVelocity);
    writer.WriteFloat(maxAcceleration);
    writer.WriteReferenceList(pathLinks);
    writer.WriteInt8(weaponControl);
    writer.WriteInt8(boostControl);
    writer.WriteInt8(crushTraffic);
    writer.WriteString(driverName);
    writer.WriteFloat(priority);
    krTrigger::Write(writer);
}

void krCreateAIDriver::Read(krSerializeLoad& reader)
{
    const int32_t version = reader.dataVersion;
    if (version >= kCountedTargetsVersion)
        reader.ReadReferenceList(targetLinks);
    else
    {
        int32_t single = 0;
        if (reader.ReadReference(single) != 0) targetLinks.push_back(single);
    }
    weaponLevel = reader.ReadInt32();
    spawnNearTarget = uint8_t(reader.ReadInt8());
    spawnRockets = uint8_t(reader.ReadInt8());
    hornOn = uint8_t(reader.ReadInt8());
    followPath = uint8_t(reader.ReadInt8());
    reader.ReadString(firstPathNode);
    if (version >= kSettingsVersion)
    {
        respawnNearTarget = uint8_t(reader.ReadInt8());
        lightsOn = uint8_t(reader.ReadInt8());
        nonAggressive = uint8_t(reader.ReadInt8());
        maxVelocity = reader.ReadFloat();
        maxAcceleration = reader.ReadFloat();
    }
    reader.ReadReferenceList(pathLinks);
    if (version >= kControlsVersion)
    {
        weaponControl = uint8_t(reader.ReadInt8());
        boostControl = uint8_t(reader.ReadInt8());
    }
    if (version >= kCrushTrafficVersion) crushTraffic = uint8_t(reader.ReadInt8());
    if (version >= kDriverNameVersion) reader.ReadString(driverName);
    if (version >= kPriorityVersion) priority = reader.ReadFloat();
    krTrigger::Read(reader);
}

void krCreateAIDriver::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krScene* scene = GetOwnerScene();
    const std::vector<int32_t> sources = targetLinks.empty() ? std::vector<int32_t>{instigator} : targetLinks;
    // Releasing drivers only detaches them until the action is over, and the
    // firing ends inside it in case this node was among them.
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    for (const int32_t source : sources)
    {
        const krTriggerTargets answer = TriggerTargetsOf(scene, source);
        if (answer.empty()) continue;
        const int32_t carId = answer.back();
        drivenCars.push_back(carId);
        // Drivers exist only where the game runs.
        if (!context || !context->OwnsGame()) return;
        if (followPath) continue;
        if (krNewCar* car = FindNewCar(scene, carId)) DriveCar(*car, carId);
    }
    Fire(false);
}

void krCreateAIDriver::DriveCar(krNewCar& car, int32_t carId)
{
    auto driver = std::make_unique<krAIDriver>();
    // The new driver is not recorded in the car.
    if (krMessageReceiver* previous = krScene::GetEntity(car.GetOwnerScene(), car.driverId))
        previous->Release(true);
    car.headlightsOn = lightsOn;
    driver->carId = carId;
    driver->maxVelocity = maxVelocity;
    driver->maxAcceleration = maxAcceleration;
    driver->targets = pathLinks;
    driver->weaponControl = weaponControl;
    driver->boostControl = boostControl;
    driver->respawnUsed = respawnNearTarget != 0;
    driver->crushTraffic = crushTraffic;
    if (driver->Activate(0)) (void)driver.release();
}

void krCreateAIDriver::GetTriggerTarget(krTriggerTargets& request)
{
    krCreateEntityBase::AnswerTargets(GetOwnerScene(), drivenCars, request);
}

void krCreateAIDriver::OnFiring(int32_t* instigator)
{
    OnTriggerMessage(*instigator);
}

void krCreateAIDriver::OnTargetQuestion(krTriggerTargets* request)
{
    GetTriggerTarget(*request);
}
