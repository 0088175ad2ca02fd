#pragma once
// The turret's rapid-fire weapon. While its turret asks it to fire it sends
// bullets at a steady rate with a little random spread, plays a fire sound per
// bullet, spins its barrels and lights the flash of the turret's materials;
// set up for it, it also damages the turret's target directly with each shot.
// The bullets find and damage what they hit.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/base/krStringArray.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/weapons/krBulletParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class krRunningGame;
class krAudio;
class krMesh;
class krSound;
struct krSubMesh;

class krChainGun : public krMessageReceiver
{
    KR_CLASS(krChainGun, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krChainGun>& messages)
    {
        messages.Handle<krSceneAdd, &krChainGun::OnSceneAdd>();
        messages.Handle<krOrientation, &krChainGun::OnOrientation>();
        messages.Handle<krUpdate, &krChainGun::OnUpdate>();
        messages.Handle<krTurretTarget, &krChainGun::OnTurretTarget>();
        messages.Handle<krTurretFire, &krChainGun::OnTurretFire>();
        messages.Handle<krTurretSetDamageMult, &krChainGun::OnTurretSetDamageMult>();
    }

    // Radians a second: 77 turns of a quarter each.
    static constexpr float kBarrelSpin = 6.2831855f * 77.0f * 0.25f;
    // What one step may fire, however long the step or high the rate.
    static constexpr int32_t kMostBulletsPerStep = 64;

    // Its bullets draw under the game's world constants.
    explicit krChainGun(krRunningGame& game) : game_(game) {}
    ~krChainGun() override;
    krChainGun(const krChainGun&) = delete;
    krChainGun& operator=(const krChainGun&) = delete;

    // Loads the bullet mesh, which the gun keeps so that its bullets share it.
    void LoadBulletMesh();

    virtual void OnSceneAdd();
    virtual void OnOrientation(krOrientationData& answer);
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnTurretTarget(krTurretTargetData& target);
    virtual void OnTurretFire(krTurretFireData& fire);
    virtual void OnTurretSetDamageMult(const krTurretSetDamageMultData& multiplier);

    // The definition (its reader fills these).
    krMessageReceiver* owner = nullptr; // the vehicle; its id is every bullet's owner
    krSubMesh* node = nullptr;          // the turret's node, whose materials flash
    float bulletRate = 10.0f;           // bullets a second
    float spread = 0.001f;
    krBulletParams bulletParameters;
    krStringArray soundFiles;

    // The state.
    krVertex position;
    krQuaternion orientation;
    krVertex velocity;
    float barrelAngle = 0.0f;
    bool fired = false;
    int32_t targetId = 0;
    float fireTimer = 0.0f; // below 0: bullets are due
    bool fireRequested = false;
    std::vector<krSound*> sounds;

private:
    krRunningGame& game_;
    // The device that loaded the sounds, which takes them back.
    krAudio* soundsAudio_ = nullptr;

    void SetFlash(float value);
    void FireBullet(const krVertex& forward);
    void PlayFireSound();
    void DamageTargetDirectly();

    uint32_t faderId_ = 0;
    std::unique_ptr<krMesh> bulletMesh_;
    bool soundsLoaded_ = false;
    bool reportedNoRate_ = false;
};
