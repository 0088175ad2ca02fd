/*
 * Runs the chain gun's firing from turret messages. OnTurretFire stores the muzzle pose and
 * velocity, sets fireRequested and reports whether bullets left since the previous record. The
 * next OnUpdate takes the request, spins the barrels, lights the flash and fires as many bullets
 * as the timer owes. Each bullet gets random spread, a new bullet entity, a fire sound and, if set
 * up, direct damage to the target. Sounds load once, on the first scene add, and the destructor
 * releases them through the device that loaded them.
 */
#include "game/weapons/krChainGun.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShader.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/weapons/krNewBullet.h"
#include "game/weapons/krWeaponFlash.h"
#include "game/weapons/krWeaponTargets.h"

#include <cmath>
#include <memory>

namespace
{
krVertex ChainGunVector(const float (&v)[4])
{
    return {v[0], v[1], v[2], v[3]};
}
} // namespace

krChainGun::~krChainGun()
{
    // Each sound is stopped; it goes back to a device only if one loaded it.
    for (krSound* sound : sounds)
    {
        sound->Stop();
        if (soundsAudio_) soundsAudio_->ReleaseSound(sound);
    }
}

void krChainGun::LoadBulletMesh()
{
    bulletMesh_ = std::make_unique<krMesh>(bulletParameters.meshName);
}

void krChainGun::OnSceneAdd()
{
    // Every material block of the node gets the fader parameter. faderId_ keeps the id returned
    // for the last block, and SetFlash uses that id for all blocks.
    for (krShaderParams* block : NodeMaterialBlocks(node))
        faderId_ = block->AddParam(krString(u"AlphaFader"), 0, true, false);
    // Once: a turret that enters scenes again keeps its sounds.
    if (soundsLoaded_) return;
    soundsLoaded_ = true;
    krAudio* audio = game_.GetAudio();
    if (!audio) return;
    soundsAudio_ = audio;
    for (const krString& file : soundFiles)
    {
        krSound* sound = audio->LoadSound(file, true, false);
        sound->SetMinMax(100.0f, 1000.0f);
        EffectsVolumeGroup().AddChild(sound);
        sounds.push_back(sound);
    }
}

void krChainGun::OnOrientation(krOrientationData& answer)
{
    const float half = 0.5f * barrelAngle;
    // Multiplies on the right by a rotation of barrelAngle about z, so the barrels roll in the
    // muzzle's own frame.
    answer.orientation = answer.orientation * krQuaternion{0.0f, 0.0f, std::sin(half), std::cos(half)};
}

void krChainGun::SetFlash(float value)
{
    for (krShaderParams* block : NodeMaterialBlocks(node))
        block->SetFloat(faderId_, value);
}

void krChainGun::OnUpdate(const krUpdateData& update)
{
    const float dt = update.stepTime;
    // The flash is on only in updates that follow a fire request.
    SetFlash(fireRequested ? 1.0f : 0.0f);
    if (!fireRequested)
    {
        // Idle steps run a positive timer down to 0 but never below it, so a pause never owes
        // bullets.
        fireTimer = std::max(0.0f, fireTimer - dt);
        return;
    }
    fireRequested = false;
    barrelAngle += kBarrelSpin * dt;
    // The muzzle's forward direction is the third column of its rotation matrix.
    const krVertex forward = orientation.ToMatrix().GetColumn(2);
    fireTimer -= dt;
    // A rate of 0, below 0 or NaN fires nothing, and the console line is printed only for the
    // first such update.
    if (!(bulletRate > 0.0f))
    {
        if (!reportedNoRate_) krConsoleHub::Printf("Chain gun: BPS %f fires nothing", double(bulletRate));
        reportedNoRate_ = true;
        fireTimer = 0.0f;
        return;
    }
    int32_t count = 0;
    // Example: at rate 10, a 0.25-second step from a timer of 0 leaves -0.25. Bullets fire at
    // -0.25, -0.15 and -0.05, and the timer ends at 0.05 after three bullets.
    while (fireTimer < 0.0f && count < kMostBulletsPerStep)
    {
        FireBullet(forward);
        fireTimer += 1.0f / bulletRate;
        ++count;
    }
    // The rest of a step that asked for more is dropped, not owed.
    if (fireTimer < 0.0f) fireTimer = 0.0f;
}

void krChainGun::FireBullet(const krVertex& forward)
{
    fired = true;
    krVertex direction = forward;
    // Each axis is nudged independently within plus or minus spread, then the vector is normalised
    // back to unit length.
    direction.x += RandomFloat(-spread, spread);
    direction.y += RandomFloat(-spread, spread);
    direction.z += RandomFloat(-spread, spread);
    direction = direction.Normalized();
    const int32_t ownerId = owner ? owner->GetEntityId() : 0;
    krScene* scene = GetOwnerScene();
    // Without a scene no bullet is made, but the sound and the direct damage still follow.
    if (scene)
        scene->AddLocalEntity(krNewBullet::Create(game_, position, direction, ownerId, bulletParameters));
    PlayFireSound();
    // Direct damage needs a target id and a directDamage above 0.1.
    if (targetId != 0 && bulletParameters.directDamage > 0.1f) DamageTargetDirectly();
}

void krChainGun::PlayFireSound()
{
    for (krSound* sound : sounds)
        sound->Stop();
    if (sounds.empty()) return;
    krSound* sound = sounds[size_t(RandomInt()) % sounds.size()];
    sound->SetPosition(position, velocity);
    sound->Play(0);
}

void krChainGun::DamageTargetDirectly()
{
    krScene* scene = GetOwnerScene();
    // A target that does not say its side counts as an enemy.
    const int32_t side = AskTargetSide(scene, targetId, bulletParameters.side + 1);
    krMessageReceiver* target = scene ? scene->GetEntity(targetId) : nullptr;
    // Targets on the gun's side, and ids that name no entity in the scene, take no damage.
    if (side == bulletParameters.side || !target) return;
    krDamageMessageData damage;
    damage.source = owner ? owner->GetEntityId() : 0;
    damage.amount = bulletParameters.directDamage;
    damage.kind = 2;
    damage.reserved = 0;
    krSendMessage<krDamageMessage>(*target, damage);
}

void krChainGun::OnTurretTarget(krTurretTargetData& target)
{
    targetId = target.target;
}

void krChainGun::OnTurretFire(krTurretFireData& fire)
{
    position = ChainGunVector(fire.muzzlePosition);
    const float(&q)[4] = fire.muzzleRotation;
    orientation = {q[0], q[1], q[2], q[3]};
    velocity = ChainGunVector(fire.velocity);
    fireRequested = true;
    // Reports bullets sent by updates since the previous fire record and clears the flag; this
    // request is served by the next update.
    fire.fired = fired ? 1 : 0;
    fired = false;
}

void krChainGun::OnTurretSetDamageMult(const krTurretSetDamageMultData& multiplier)
{
    // A rejected multiplier leaves the previous one in place.
    if (AcceptableDamageMultiplier(multiplier.multiplier))
        bulletParameters.damageMultiplier = multiplier.multiplier;
}
