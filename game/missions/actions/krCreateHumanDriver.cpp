/*
 * Saves and loads the node's target links by data version. On firing it finds a car through those
 * links or the instigator and puts a human driver, bound to player slot 0, into it. A nesting
 * scope guards the firing, a reset releases the last driver, and target questions add the player's
 * car.
 */
#include "game/missions/actions/krCreateHumanDriver.h"

#include "engine/core/scene/krScene.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krNodeTargets.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTriggerNesting.h"

#include <memory>
#include <vector>

void krCreateHumanDriver::DeclareMessages(krMessageDeclarer<krCreateHumanDriver>& messages)
{
    messages.Handle<krTriggerMessage, &krCreateHumanDriver::OnTriggerMessage>();
    messages.Handle<krGetTriggerTarget, &krCreateHumanDriver::GetTriggerTarget>();
    messages.Handle<krTriggerReset, &krCreateHumanDriver::OnTriggerReset>();
}

template <class Fields> void krCreateHumanDriver::ListFields(Fields& fields)
{
    // Older files hold a fixed number of targets: one in version 1, two after.
    if constexpr (Fields::kReading)
        if (!fields.Has(kCountedTargetsVersion))
            for (int32_t i = 0, count = fields.Version() == 1 ? 1 : 2; i < count; ++i)
                targetLinks.push_back(fields.SingleReference());
    fields.References(targetLinks, kCountedTargetsVersion);
}

void krCreateHumanDriver::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateHumanDriver::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateHumanDriver::OnTriggerReset()
{
    // Whatever entity holds driverId is released; driverId itself is not cleared.
    if (krMessageReceiver* driver = krScene::GetEntity(GetOwnerScene(), driverId)) driver->Release(true);
}

void krCreateHumanDriver::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    krScene* scene = GetOwnerScene();
    // When the scope is not entered, the firing ends here: no driver is made and no links fire.
    const krTriggerFiringScope scope(scene, GetEntityId());
    if (!scope.Entered()) return;
    // Every target is asked; the first car found is driven.
    int32_t carId = 0;
    // A copy is walked, so changes to targetLinks during the questions do not disturb the loop.
    // Every target is asked even after a car is found: with answers naming 0, 12 and 15 the car is
    // 12.
    for (const int32_t target : std::vector<int32_t>(targetLinks))
        if (const int32_t car = CarNamedBy(target); carId == 0) carId = car;
    // The instigator is asked only when no target named a car in the scene.
    if (carId == 0) carId = CarNamedBy(instigator);
    if (carId != 0) PutPlayerInto(carId);
    Fire(false);
}

int32_t krCreateHumanDriver::CarNamedBy(int32_t id) const
{
    krScene* scene = GetOwnerScene();
    const krTriggerTargets answer = TriggerTargetsOf(scene, id);
    // Only the last id counts: an answer {3, 8} names 8, and only while 8 is in the scene. An
    // empty answer names 0.
    return !answer.empty() && krScene::GetEntity(scene, answer.back()) ? answer.back() : 0;
}

void krCreateHumanDriver::PutPlayerInto(int32_t carId)
{
    // Without a local player (a dedicated server) there is no one to put in.
    krScene* scene = GetOwnerScene();
    if (!context || context->GetPlayerSlotCount() < 1 || !scene) return;
    auto driver = std::make_unique<krHumanDriver>(*context, 0, 0);
    driver->enabled = 1;
    driver->carId = carId;
    // The reference is taken before the move because the scene owns the driver afterwards.
    krHumanDriver& added = *driver;
    const int32_t id = scene->AddEntity(std::move(driver));
    // When the scene refuses the driver, driverId keeps the previous driver's id and no slot or
    // camera is touched.
    if (id == 0) return;
    // The driver is bound to the slot only after it is in the scene, and driverId is set only
    // then.
    added.BindPlayerSlot();
    driverId = id;
    if (krEntityCamera* camera = context->GetPlayerCamera(0)) SettleCamera(*camera);
}

void krCreateHumanDriver::GetTriggerTarget(krTriggerTargets& request)
{
    // An id is appended, not a replacement list; without a context or a player car the request is
    // left as it was.
    if (krMessageReceiver* car = context ? context->GetPlayerCar(0) : nullptr)
        request.push_back(car->GetEntityId());
}
