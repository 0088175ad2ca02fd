// The checkpoint's update: the gate shown to the local players who race
// through it, passes found on the peer that runs the game, and the model
// spinning about its own vertical.
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krRaceCar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float kPassBoost = 0.15f;
} // namespace

float krCheckpoint::EffectiveSize() const
{
    if (size != -1.0f) return size;
    const krMeshInterface* mesh = gateMesh ? gateMesh->GetMesh() : nullptr;
    return mesh ? SizeOfModel(mesh->GetBounds()) : 0.0f;
}

float krCheckpoint::SizeOfModel(const krBox& bounds)
{
    const krVertex& h = bounds.halfExtents;
    return 3.0f * std::sqrt(h.x * h.x + h.z * h.z);
}

krVertex krCheckpoint::ToGateLocal(const krVertex& point) const
{
    return rotation.ToMatrix().Transposed() * (point - position);
}

bool krCheckpoint::InPassBox(const krVertex& local, float effectiveSize)
{
    const float half = effectiveSize / 2.0f;
    return std::fabs(local.x) <= half && std::fabs(local.y) <= half && std::fabs(local.z) <= kPassHalfDepth;
}

bool krCheckpoint::HasLocalRacingCar() const
{
    if (!context) return false;
    for (const int32_t id : activeCars)
    {
        const krNewCar* car = FindCar(GetOwnerScene(), id);
        if (car && !car->Race().Finished() && context->IsPlayerCar(id)) return true;
    }
    return false;
}

void krCheckpoint::OnUpdate(const krUpdateData& step)
{
    ShowGate(alwaysVisible || HasLocalRacingCar());
    if (context && context->OwnsGame()) DetectPasses();
    age += step.stepTime;
    PlaceGate();
}

void krCheckpoint::ShowGate(bool wanted)
{
    krScene* scene = GetOwnerScene();
    if (!gateMesh || !scene) return;
    if (wanted)
        gateMesh.Join(scene);
    else
        // Kept, not rebuilt: the same model shows again at the next change.
        gateMesh.Leave(true);
}

void krCheckpoint::DetectPasses()
{
    const float effectiveSize = EffectiveSize();
    // Passes shorten the list: the car that moves into slot i waits for the
    // next update.
    for (size_t i = 0; i < activeCars.size(); ++i)
    {
        const int32_t id = activeCars[i];
        krNewCar* car = FindCar(GetOwnerScene(), id);
        if (!car) continue;
        krOrientationData pose{};
        if (!krSendMessage<krOrientation>(*car, pose)) continue;
        if (!InPassBox(ToGateLocal(pose.position), effectiveSize)) continue;
        car->GainBoost(kPassBoost);
        AnnounceEntityId(*this, context, krTriggerDelCheckpoint::ClassId, {id});
        FireAlternateListFrom(id, alternateLinks, false);
        if (!links.empty() && FireListFrom(id, links, false)) return;
    }
}

void krCheckpoint::PlaceGate()
{
    if (!gateMesh) return;
    krQuaternion pose = rotation;
    if (rotate) pose = rotation * krQuaternion{0.0f, std::sin(age / 2.0f), 0.0f, std::cos(age / 2.0f)};
    const krMatrix34 placement = krMatrix34::FromRotation(pose.ToMatrix(), position);
    gateMesh->SetOrientation(&placement, 1, krVertex::Zero, krVertex::Zero);
}
