/*
 * Runs rocket weapon entities. Scene entry loads the model and loop sound and publishes the record
 * under the weapon's entity id. A turret fire spawns a rocket once the recharge time has run out.
 * Scene exit and the destructor free those resources and withdraw the record. krRocketLauncher and
 * krRocket differ in recharge time, and krRocket hides its node while recharging.
 */
#include "game/weapons/krRocketWeapons.h"

#include "engine/mesh/krMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/weapons/krNewRocket.h"
#include "game/weapons/krWeaponFlash.h"

#include <cmath>
#include <memory>

krRocketWeapon::~krRocketWeapon()
{
    UnregisterRocketParams(game_, &parameters);
    FreeSceneResources();
}

void krRocketWeapon::FreeSceneResources()
{
    // Cleared before the reset, so the record never points at a freed model.
    parameters.mesh = nullptr;
    model_.reset();
    // Released through the audio it was loaded from.
    if (loopSound && loopSoundAudio_) loopSoundAudio_->ReleaseSound(loopSound);
    loopSound = nullptr;
    loopSoundAudio_ = nullptr;
}

void krRocketWeapon::OnSceneAdd()
{
    // A repeated add replaces the earlier model and sound instead of keeping them.
    FreeSceneResources();
    model_ = std::make_unique<krMesh>(modelName, krString(), 1);
    model_->SetParent(game_.GetWorldParams());
    parameters.mesh = model_.get();
    if (krAudio* audio = game_.GetAudio())
    {
        loopSound = audio->LoadSound(parameters.loopSoundName, true, false);
        loopSoundAudio_ = audio;
    }
    // Rockets spawned later find this record by this id.
    parameters.launcherId = GetEntityId();
    // One entry while in a scene: a record left behind would outlive the weapon.
    if (!registered_) RegisterRocketParams(game_, &parameters);
    registered_ = true;
}

void krRocketWeapon::OnSceneDel()
{
    FreeSceneResources();
    UnregisterRocketParams(game_, &parameters);
    registered_ = false;
}

void krRocketWeapon::OnUpdate(const krUpdateData& update)
{
    // Keeps falling below zero; firing only checks that it is not above zero.
    rechargeLeft -= update.stepTime;
}

void krRocketWeapon::OnTurretTarget(krTurretTargetData& target)
{
    targetId = target.target;
}

void krRocketWeapon::OnTurretFire(krTurretFireData& fire)
{
    if (rechargeLeft > 0.0f) return;
    const float* v = fire.velocity;
    // For example, velocity (3, 4, 0) with multiplier 2 gives speed 10.
    const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * parameters.velocityMultiplier;
    const krVertex muzzle{fire.muzzlePosition[0], fire.muzzlePosition[1], fire.muzzlePosition[2], 0.0f};
    const float* q = fire.muzzleRotation;
    const float* a = fire.aimDirection;
    std::unique_ptr<krNewRocket> rocket = SpawnRocket(
        game_, muzzle, krQuaternion{q[0], q[1], q[2], q[3]}, speed, {a[0], a[1], a[2], a[3]}, targetId,
        owner ? owner->GetEntityId() : 0, parameters.lifetime, parameters.launcherId, parameters.fireType);
    krScene* scene = GetOwnerScene();
    // Out of a scene the record is not published: nothing to fire.
    if (!rocket) return;
    // Recharge restarts, and fired is reported, only when the scene took the rocket.
    if (!scene || scene->AddLocalEntity(std::move(rocket)) == 0) return;
    rechargeLeft = parameters.rechargeTime;
    fire.fired = 1;
}

void krRocketWeapon::OnTurretSetDamageMult(const krTurretSetDamageMultData& multiplier)
{
    // Unacceptable multipliers are ignored.
    if (AcceptableDamageMultiplier(multiplier.multiplier))
        parameters.damageMultiplier = multiplier.multiplier;
}

krRocketLauncher::krRocketLauncher(krRunningGame& game) : krRocketWeapon(game)
{
    parameters.rechargeTime = 0.25f;
}

krRocket::krRocket(krRunningGame& game) : krRocketWeapon(game)
{
    parameters.rechargeTime = 1.0f;
}

void krRocket::OnUpdate(const krUpdateData& update)
{
    krRocketWeapon::OnUpdate(update);
    // Shown again once recharged.
    if (rechargeLeft <= 0.0f && node) node->hidden = false;
}

void krRocket::OnRender(const krRenderContext& render)
{
    // Hidden only in pass 0, style 0, while recharging.
    if (render.pass == 0 && render.style == 0 && rechargeLeft > 0.0f && node) node->hidden = true;
}
