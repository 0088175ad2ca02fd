/*
 * Keeps a list of pedestrian ids and removes pedestrians that no player camera is near. Firing
 * only sets the node active and fires its links. Each later update drops ids whose entities are
 * gone and deletes pedestrians beyond removeDistance from every player camera. Destroying the node
 * deletes every pedestrian still listed, and the node never collides.
 */
#include "game/missions/actions/krSpawnPedestrians.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krTriggerTargetQuery.h"
#include "game/camera/krEntityCamera.h"
#include "game/missions/actions/krSpawnedPedestrian.h"
#include "game/missions/krNodeFields.h"
#include "game/roadnets/krPedNet.h"

#include <algorithm>

void krSpawnPedestrians::DeclareMessages(krMessageDeclarer<krSpawnPedestrians>& messages)
{
    messages.Handle<krTriggerMessage, &krSpawnPedestrians::OnTriggerMessage>();
    messages.Handle<krUpdate, &krSpawnPedestrians::OnUpdate>();
    messages.Handle<krSceneAdd, &krSpawnPedestrians::OnSceneAdd>();
    messages.Handle<krSceneDel, &krSpawnPedestrians::OnSceneDel>();
    messages.Handle<krCollisionCull, &krSpawnPedestrians::OnCollisionCull>();
    messages.Handle<krGetTriggerTarget, &krSpawnPedestrians::OnGetTriggerTarget>();
}

krSpawnPedestrians::krSpawnPedestrians()
{
    // Defaults for the spawn and removal distances; reading a record overwrites them.
    parameters.spawnIn = 3000.0f;
    parameters.removeDistance = 3500.0f;
}

void krSpawnPedestrians::Destroy(void* data)
{
    krScene* scene = GetOwnerScene();
    // Iterates a copy, so a deletion that changes spawned does not disturb the loop.
    for (const int32_t id : std::vector<int32_t>(spawned))
        krScene::DeleteEntityById(scene, id, true);
    krTrigger::Destroy(data);
}

void krSpawnPedestrians::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    parameters.ListFields(fields);
    krTrigger::Write(writer);
}

void krSpawnPedestrians::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    parameters.ListFields(fields);
    krTrigger::Read(reader);
}

void krSpawnPedestrians::OnSceneAdd()
{
    const krScene* scene = GetOwnerScene();
    // Looked up on each scene addition; null when there is no scene or no pedestrian net.
    pedNet = scene ? scene->FindEntityOfClass(krPedNet::ClassId) : nullptr;
}

bool krSpawnPedestrians::IsNearPlayer(const krMessageReceiver& pedestrian) const
{
    // An entity that is not a spawned pedestrian counts as far and is deleted.
    const auto* placed = dynamic_cast<const krSpawnedPedestrian*>(&pedestrian);
    if (!placed) return false;
    const krVertex at = placed->GetPedestrianPosition();
    // Squared distances avoid the square root. A removeDistance of 3500 gives a limit of
    // 12,250,000, so a camera 3000 away (9,000,000) keeps the pedestrian.
    const float limit = parameters.removeDistance * parameters.removeDistance;
    const krGamePlayers& game = Game();
    for (int32_t slot = 0; slot < game.GetPlayerSlotCount(); ++slot)
    {
        const krEntityCamera* camera = game.GetPlayerCamera(slot);
        // Slots without a camera are skipped; with no cameras at all, every pedestrian counts as
        // far.
        if (!camera) continue;
        const krVertex& eye = camera->position;
        const float dx = at.x - eye.x;
        const float dy = at.y - eye.y;
        const float dz = at.z - eye.z;
        if (dx * dx + dy * dy + dz * dz < limit) return true;
    }
    return false;
}

void krSpawnPedestrians::OnUpdate()
{
    // Between levels there is no layer to ask: that is not "no players", and
    // releasing everyone then would empty the list on every level change.
    if (!active || spawned.empty() || !Game().HasGameLayer()) return;
    krScene* scene = GetOwnerScene();
    std::vector<int32_t> far;
    // remove_if keeps the near pedestrians in order. Ids of missing entities are only dropped from
    // the list, and far ones are collected and deleted after the erase, so no deletion runs while
    // the list is being compacted.
    const auto gone = std::remove_if(spawned.begin(), spawned.end(),
                                     [&](int32_t id)
                                     {
                                         const krMessageReceiver* pedestrian = krScene::GetEntity(scene, id);
                                         if (!pedestrian) return true;
                                         if (IsNearPlayer(*pedestrian)) return false;
                                         far.push_back(id);
                                         return true;
                                     });
    spawned.erase(gone, spawned.end());
    for (const int32_t id : far)
        krScene::DeleteEntityById(scene, id, true);
}

void krSpawnPedestrians::OnTriggerMessage()
{
    // Firing ignores enabled and replicates nothing; it only turns on removal and fires the links.
    active = 1;
    Fire(false);
}

void krSpawnPedestrians::OnCollisionCull(krCollisionCullData& cull)
{
    // This node never takes part in collision.
    cull.collide = false;
}
