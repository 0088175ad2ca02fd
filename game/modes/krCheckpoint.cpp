/*
 * Handles the gate's messages. Firing turns the instigator, or the targets it names, into cars
 * announced with this gate's time; the race messages then add a car to activeCars, pass it, or
 * send it the other way. activeCars is the list these handlers share, and the HUD and drawing code
 * read it to decide which players see the gate. The gate model is built on pre-cache, joined to
 * the scene on scene add, and released on scene removal and destruction; pre-cache also loads the
 * textures and builds the racing path.
 */
#include "game/modes/krCheckpoint.h"

#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/modes/krHUDMapEntities.h"
#include "game/modes/krRaceCar.h"
#include "game/modes/krRacingPath.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Erases one occurrence only, so a car activated twice stays active after one pass: {7, 3, 7} less
// 7 leaves {3, 7}.
void RemoveFirst(std::vector<int32_t>& ids, int32_t id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) ids.erase(found);
}
} // namespace

void krCheckpoint::DeclareMessages(krMessageDeclarer<krCheckpoint>& messages)
{
    messages.Handle<krTriggerPreCache, &krCheckpoint::OnPreCache>();
    messages.Handle<krGetTriggerTarget, &krCheckpoint::GetTriggerTarget>();
    messages.Handle<krOrientation, &krCheckpoint::GetOrientation>();
    messages.Handle<krTriggerOrientation, &krCheckpoint::GetTriggerOrientation>();
    // Alternate firing sends the car the other way; the add and delete checkpoint messages carry
    // the announced activation and pass.
    messages.Handle<krTriggerAlternateMessage, &krCheckpoint::RemoveCar>();
    messages.Handle<krTriggerMessage, &krCheckpoint::OnTriggerMessage>();
    messages.Handle<krGameReset, &krCheckpoint::OnGameReset>();
    messages.Handle<krSceneAdd, &krCheckpoint::OnSceneAdd>();
    messages.Handle<krSceneDel, &krCheckpoint::OnSceneDel>();
    messages.Handle<krUpdate, &krCheckpoint::OnUpdate>();
    messages.Handle<krVisTest, &krCheckpoint::OnVisTest>();
    messages.Handle<krRender, &krCheckpoint::OnRender>();
    messages.Handle<krTriggerRender, &krCheckpoint::OnTriggerRender>();
    messages.Handle<krTriggerAddCheckpoint, &krCheckpoint::AddCar>();
    messages.Handle<krTriggerDelCheckpoint, &krCheckpoint::PassCar>();
    messages.Handle<krGetHUDData, &krCheckpoint::GetHUDData>();
}

krCheckpoint::krCheckpoint()
    : meshName(u"Checkpoint.KRM"), soundName(u"Checkpoint.WAV"), hudTextureName(u"Checkpoint.KRT")
{
    DeclareRaceDeliveryRules();
}

krCheckpoint::~krCheckpoint()
{
    DeleteGateMesh();
}

void krCheckpoint::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    krScene* scene = GetOwnerScene();
    // A gate that is not always visible joins the HUD map only once fired; always-visible gates
    // joined it at scene add.
    if (!alwaysVisible && hudTexture)
        if (krHUDMapEntities* map = krHUDMapEntities::Find(scene)) map->AddOnce(GetEntityId());
    // An instigator whose entity handles krOrientation is announced itself. Any other instigator
    // is asked for its targets and each one is announced, so firing through a target node reaches
    // the cars it names.
    if (scene && scene->EntityHandlesMessage(instigator, krOrientation::ClassId))
    {
        AnnounceCheckpointCar(*this, context, {instigator, time});
        return;
    }
    krMessageReceiver* entity = krScene::GetEntity(scene, instigator);
    if (!entity) return;
    krTriggerTargets targets;
    krSendMessage<krGetTriggerTarget>(*entity, targets);
    for (const int32_t car : targets)
        AnnounceCheckpointCar(*this, context, {car, time});
}

void krCheckpoint::AddCar(const krCheckpointCarData& car)
{
    // The car is recorded before the lookup, so a car not in this scene still counts as active;
    // when found, it gets this gate's id and time for its clock.
    activeCars.push_back(car.car);
    if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), car.car))
    {
        krAddCheckpointData added{GetEntityId(), time};
        krSendMessage<krAddCheckpoint>(*entity, added);
    }
}

void krCheckpoint::PassCar(const krEntityIdData& pass)
{
    // One activation is dropped even when the car is not in the scene. Only a krNewCar gets the
    // path and the script event; any other entity still hears krDelCheckpoint.
    RemoveFirst(activeCars, pass.entity);
    krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), pass.entity);
    if (!entity) return;
    // Every peer records the pass, so a car that finishes on a client follows
    // the path it last passed onto.
    krNewCar* car = FindCar(GetOwnerScene(), pass.entity);
    if (car) car->SetLastCheckpoint(GetPath());
    krEntityIdData passed{GetEntityId()};
    krSendMessage<krDelCheckpoint>(*entity, passed);
    if (car) car->CallScriptEvent("HUD_Checkpoint");
}

void krCheckpoint::RemoveCar(int32_t instigator)
{
    // Unlike a pass, this is ignored by a disabled gate; the car is told before its activation is
    // dropped.
    if (!enabled) return;
    if (krMessageReceiver* entity = krScene::GetEntity(GetOwnerScene(), instigator))
    {
        krEntityIdData passed{GetEntityId()};
        krSendMessage<krDelCheckpoint>(*entity, passed);
    }
    RemoveFirst(activeCars, instigator);
}

void krCheckpoint::GetTriggerTarget(krTriggerTargets&) {}

krCheckpointPath krCheckpoint::GetPath() const
{
    return {GetEntityId(), pathNodes, gatePathIndex};
}

void krCheckpoint::GetOrientation(krOrientationData& record)
{
    record.position = position;
    record.orientation = rotation;
}

void krCheckpoint::GetTriggerOrientation(krTriggerOrientationData& record)
{
    record.position = position;
    record.orientation = rotation;
}

void krCheckpoint::GetHUDData(krHUDMarkerData& record)
{
    // The marker is hidden unless the gate is always visible or active for the asking player's
    // car, and a hidden gate leaves the record as it came. E.g. player 1 of 2, whose car 42 is in
    // activeCars {42}, gets the white marker at the gate's pose.
    bool shown = alwaysVisible != 0;
    if (!shown && !activeCars.empty() && context && record.playerIndex >= 0 &&
        record.playerIndex < context->GetPlayerSlotCount())
        if (krMessageReceiver* car = context->GetPlayerCar(record.playerIndex))
            shown = std::find(activeCars.begin(), activeCars.end(), car->GetEntityId()) != activeCars.end();
    if (!shown) return;
    record.texture = hudTexture.get();
    record.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    record.position = position;
    record.orientation = rotation;
}

void krCheckpoint::OnGameReset()
{
    // Takes the gate's icon off the HUD map for the new game.
    if (krHUDMapEntities* map = krHUDMapEntities::Find(GetOwnerScene())) map->RemoveFirst(GetEntityId());
}

void krCheckpoint::OnSceneAdd()
{
    krScene* scene = GetOwnerScene();
    if (alwaysVisible)
        if (krHUDMapEntities* map = krHUDMapEntities::Find(scene)) map->AddOnce(GetEntityId());
    // The model built at pre-cache enters the scene here.
    gateMesh.Join(scene);
}

void krCheckpoint::OnSceneDel()
{
    DeleteGateMesh();
}

void krCheckpoint::OnPreCache()
{
    BuildGateMesh();
    // Textures load only with a video device, and an empty name keeps whatever texture was held
    // before; the racing path is built only when the level has a car net.
    if (krVideo* video = Game().GetVideo())
    {
        if (!hudTextureName.IsEmpty()) hudTexture.reset(video->LoadTexture(hudTextureName));
        if (!visualTextureName.IsEmpty()) visualTexture.reset(video->LoadTexture(visualTextureName));
    }
    if (krCarNet* net = GetCarNet())
        krRacingPathBuilder(*this, *net, Game().GetEngine().GetFrameCounter()).Build();
}

void krCheckpoint::BuildGateMesh()
{
    // A repeated pre-cache replaces the model, taking a shown one out first.
    DeleteGateMesh();
    gateMesh.Reset(std::make_unique<krAdvancedMesh>(this, meshName, krString(), 1));
    // The model is parented to the context's world parameters, or to none without a context.
    gateMesh->GetParams().SetParent(context ? context->GetWorldParams() : nullptr);
}

void krCheckpoint::DeleteGateMesh()
{
    gateMesh.Reset();
}
