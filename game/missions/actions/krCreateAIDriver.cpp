/*
 * Saves and loads the AI driver node through one shared field list, and handles its firings and
 * target queries. A firing asks TriggerTargetsOf for each source's car and records it in
 * drivenCars; on the peer that owns the game, DriveCar then hands the car to a new krAIDriver set
 * up from the node's fields. GetTriggerTarget answers only from drivenCars, so it reflects earlier
 * firings.
 */
#include "game/missions/actions/krCreateAIDriver.h"

#include "engine/core/scene/krScene.h"
#include "game/ai/krAIDriver.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCreateEntityBase.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

#include <memory>

void krCreateAIDriver::DeclareMessages(krMessageDeclarer<krCreateAIDriver>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateAIDriver::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krCreateAIDriver::GetTriggerTarget>();
}

// The call order is the record layout in both directions, so the reader and the writer cannot
// drift apart; a versioned field is skipped on files older than its version.
template <class Fields> void krCreateAIDriver::ListFields(Fields& fields)
{
    // Older files name one target, or none.
    if constexpr (Fields::kReading)
        if (!fields.Has(kCountedTargetsVersion))
            if (const int32_t single = fields.SingleReference()) targetLinks.push_back(single);
    // Files older than kCountedTargetsVersion have no counted list here, so targetLinks keeps only
    // the single reference pushed above, and only if it is nonzero.
    fields.References(targetLinks, kCountedTargetsVersion);
    fields.Int32(weaponLevel);
    fields.Int8(spawnNearTarget);
    fields.Int8(spawnRockets);
    fields.Int8(hornOn);
    fields.Int8(followPath);
    fields.String(firstPathNode);
    fields.Int8(respawnNearTarget, kSettingsVersion);
    fields.Int8(lightsOn, kSettingsVersion);
    fields.Int8(nonAggressive, kSettingsVersion);
    fields.Float(maxVelocity, kSettingsVersion);
    fields.Float(maxAcceleration, kSettingsVersion);
    fields.References(pathLinks);
    fields.Int8(weaponControl, kControlsVersion);
    fields.Int8(boostControl, kControlsVersion);
    fields.Int8(crushTraffic, kCrushTrafficVersion);
    fields.String(driverName, kDriverNameVersion);
    fields.Float(priority, kPriorityVersion);
}

void krCreateAIDriver::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateAIDriver::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateAIDriver::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    krScene* scene = GetOwnerScene();
    // Without target links, the instigator itself is the one source asked for a car.
    const std::vector<int32_t> sources = targetLinks.empty() ? std::vector<int32_t>{instigator} : targetLinks;
    // Releasing drivers only detaches them until the action is over, and the
    // firing ends inside it in case this node was among them.
    const krTriggerFiringScope scope(scene, GetEntityId());
    // When the scope is not entered, the node neither records cars nor fires its links.
    if (!scope.Entered()) return;
    for (const int32_t source : sources)
    {
        const krTriggerTargets answer = TriggerTargetsOf(scene, source);
        if (answer.empty()) continue;
        // Only the last entity a source answers is taken: a source answering [12, 40] gives car
        // 40.
        const int32_t carId = answer.back();
        drivenCars.push_back(carId);
        // Drivers exist only where the game runs.
        if (!context || !context->OwnsGame()) return;
        if (followPath) continue;
        if (krNewCar* car = FindCar(scene, carId)) DriveCar(*car, carId);
    }
    Fire(false);
}

void krCreateAIDriver::DriveCar(krNewCar& car, int32_t carId)
{
    auto driver = std::make_unique<krAIDriver>(*context);
    // The new driver is not recorded in the car.
    if (krMessageReceiver* previous = krScene::GetEntity(car.GetOwnerScene(), car.Crew().DriverId()))
        previous->Release(true);
    car.SetHeadlights(lightsOn);
    driver->carId = carId;
    driver->maxVelocity = maxVelocity;
    driver->maxAcceleration = maxAcceleration;
    driver->targets = pathLinks;
    driver->weaponControl = weaponControl;
    driver->boostControl = boostControl;
    driver->respawnUsed = respawnNearTarget != 0;
    driver->crushTraffic = crushTraffic;
    // Activate takes ownership of the driver; the pointer must not be used after the move.
    krAIDriver::Activate(std::move(driver), 0, *context);
}

void krCreateAIDriver::GetTriggerTarget(krTriggerTargets& request)
{
    krCreateEntityBase::AnswerTargets(GetOwnerScene(), drivenCars, request);
}
