/*
 * Takes the cannon from setup to shot. The constructor prepares a query ray and leaves it off, and
 * OnSceneAdd gives the node's materials a fader parameter and hands the ray to the world. OnUpdate
 * counts the reload timer down and writes the fader from it. Fire shares hitId, hitDistance and
 * hitPoint with OnContact: it clears them, tests the ray, then acts on what OnContact kept.
 */
#include "game/weapons/krTankCannon.h"

#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShader.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/weapons/krWeaponFlash.h"
#include "game/weapons/krWeaponTargets.h"

#include <algorithm>
#include <cmath>

krTankCannon::krTankCannon(krRunningGame& game) : game_(game)
{
    ray.SetLength(kRange);
    ray.SetCategoryBits(kCategory);
    ray.SetCollideBits(kCollide);
    ray.flags |= krGeometry::Query;
    ray.receiver = this;
    // Tested only when the cannon fires.
    ray.Disable();
}

// A shot sets the timer to kReloadTime, 5, so v is 0.5 and the fader about 0.81 (0.5 to the 0.3).
// It falls to 0 once the timer reaches 4.5 and stays there.
float krTankCannon::FaderAt(float reloadTimer)
{
    const float v = reloadTimer - 4.5f;
    return std::pow(v < 0.0f ? 0.0f : std::min(v, 1.0f), 0.3f);
}

void krTankCannon::OnSceneAdd()
{
    for (krShaderParams* block : NodeMaterialBlocks(node))
        faderId_ = block->AddParam(krString(u"AlphaFader"), 0, true, false);
    SendGeometryToWorld(GetOwnerScene(), krGeometryAdd::ClassId, &ray);
}

void krTankCannon::OnUpdate(const krUpdateData& update)
{
    reloadTimer -= update.stepTime;
    const float fader = FaderAt(reloadTimer);
    for (krShaderParams* block : NodeMaterialBlocks(node))
        block->SetFloat(faderId_, fader);
}

void krTankCannon::OnRender(const krRenderContext&) {}

void krTankCannon::OnTurretTarget(krTurretTargetData&) {}

void krTankCannon::Fire(krTurretFireData& fire)
{
    if (reloadTimer > 0.0f) return;
    const krVertex muzzle{fire.muzzlePosition[0], fire.muzzlePosition[1], fire.muzzlePosition[2], 0.0f};
    if (krAudio* audio = game_.GetAudio())
        audio->PlayTempSound(krString(u"Cannon.WAV"), muzzle, 100.0f, 1000.0f,
                             EffectsVolumeGroup().GetVolume(), nullptr);
    // Cleared before the test so that only this shot's contacts are compared.
    hitId = 0;
    hitDistance = kNoHit;
    const float x = fire.muzzleRotation[0], y = fire.muzzleRotation[1];
    const float z = fire.muzzleRotation[2], w = fire.muzzleRotation[3];
    // This is the turret's -Z axis, the negated third column of the rotation the quaternion (x, y,
    // z, w) makes; the identity (0, 0, 0, 1) gives (0, 0, -1).
    const krVertex direction{-2.0f * (x * z + y * w), -2.0f * (y * z - x * w),
                             -(1.0f - 2.0f * x * x - 2.0f * y * y), 0.0f};
    ray.Set(muzzle, direction);
    ray.Collide();
    reloadTimer = kReloadTime;
    krScene* scene = GetOwnerScene();
    if (hitId == 0 || !scene) return;
    const int32_t attackerId = owner ? owner->GetEntityId() : 0;
    if (!SendBlastDamage(scene, hitId, attackerId, kDamage))
        LeaveExplosion(game_, scene, hitPoint, hitId, attackerId, krString(u"FX\\Explosion.xml"));
}

void krTankCannon::OnContact(krContact& contact)
{
    contact.createJoint = false;
    // A turret sits on or in its car: the shell leaves it as the bombs do.
    if (owner && contact.otherReceiver == owner) return;
    // Only the shallowest depth is kept: contacts at 300, then 120, then 400 leave 120, and a NaN
    // depth never replaces. A nearer contact without a receiver leaves hitId 0, and Fire then does
    // nothing more with the shot.
    if (!(hitDistance > contact.depth)) return;
    hitId = contact.otherReceiver ? contact.otherReceiver->GetEntityId() : 0;
    hitDistance = contact.depth;
    hitPoint = contact.position;
}
