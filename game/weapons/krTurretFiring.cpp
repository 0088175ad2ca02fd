// The turret's shots: the fire record built from its pose, the authority's
// replication to the other peers, the weapon's answer and the fire effect.
//
// A client makes each shot once, from the authority's record: its own car's
// requests are answered unfired, or every shot would leave twice.
#include "engine/core/math/krQuaternion.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krReplication.h"
#include "game/base/krRunningGame.h"
#include "game/base/wire/krTurretFireWire.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/weapons/krTurret.h"

#include <memory>

namespace
{
void PutTurretVector(float (&to)[4], const krVertex& v)
{
    to[0] = v.x, to[1] = v.y, to[2] = v.z, to[3] = v.w;
}
} // namespace

krTurretFireData krTurret::BuildFireRecord(int32_t mask) const
{
    krTurretFireData fire;
    fire.mask = mask;
    PutTurretVector(fire.muzzlePosition, WorldPivot());
    krQuaternion rotation;
    rotation.FromMatrix(WorldRotation());
    fire.muzzleRotation[0] = rotation.x, fire.muzzleRotation[1] = rotation.y;
    fire.muzzleRotation[2] = rotation.z, fire.muzzleRotation[3] = rotation.w;
    PutTurretVector(fire.velocity, ownerVelocity);
    PutTurretVector(fire.aimDirection, aimDirection);
    fire.fired = 0;
    return fire;
}

void krTurret::HandToWeapon(krTurretFireData& fire)
{
    if (weapon_) krSendMessage<krTurretFire>(*weapon_.Get(), fire);
}

void krTurret::Replicate(const krTurretFireData& fire) const
{
    // Shots travel over direct connections only.
    game_.Replication().Send(GetEntityId(), krTurretFire::ClassId, WriteTurretFireWire(fire),
                             krAudience::Clients, krReliability::Reliable, krOver::DirectOnly);
}

void krTurret::OnTurretFire(krTurretFireData& request, int32_t, int32_t connection1, int32_t connection2)
{
    if (destroyed || !TurretMaskReaches(request.mask, weaponMask)) return;
    krTurretFireData fire = BuildFireRecord(request.mask);
    const krGameSession& game = game_;
    const krSender sender = game.Replication().SenderOf(&request, connection1, connection2);
    if (game.OwnsGame())
    {
        // A connection asks nothing of the authority's turrets.
        if (sender.IsLocal())
        {
            Replicate(fire);
            HandToWeapon(fire);
        }
    }
    else if (!game.IsClient() || sender.IsRemote())
        HandToWeapon(fire);
    request.fired = fire.fired;
    if (fire.fired != 0) PlayEffectOnNode(fireEffect);
    idleTime = 0.0f;
}

void krTurret::PlayEffectOnNode(const krString& effect)
{
    if (effect.IsEmpty() || !mesh_) return;
    auto system = std::make_unique<krEffectSystem>(game_, effect, true);
    system->localOffset = krMatrix34::FromRotation(krMatrix33::Identity, fireEffectOffset);
    mesh_->AttachEntity(std::move(system), node_);
}
