#pragma once
// The turret's heavy gun: an instant shell along the turret's -Z axis. Each
// loaded shot tests one long ray against the world at once; the nearest thing
// it touches takes a fixed damage, and where nothing takes it an explosion is
// left at the hit point. It reloads for five seconds, plays its shot at the
// muzzle and fades a muzzle flash on the turret's node over half a second. It
// never reports a shot back as fired.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krRayGeometry.h"
#include "game/base/messages/krTurretMessages.h"

#include <cstdint>

struct krSubMesh;

class krTankCannon : public krMessageReceiver
{
    KR_CLASS(krTankCannon, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTankCannon>& messages)
    {
        messages.Handle<krSceneAdd, &krTankCannon::OnSceneAdd>();
        messages.Handle<krUpdate, &krTankCannon::OnUpdate>();
        messages.Handle<krRender, &krTankCannon::OnRender>();
        messages.Handle<krTurretTarget, &krTankCannon::OnTurretTarget>();
        messages.Handle<krTurretFire, &krTankCannon::Fire>();
        messages.Handle<krContact, &krTankCannon::OnContact>();
    }

    static constexpr float kRange = 10000.0f;
    static constexpr uint32_t kCategory = 0x20;
    static constexpr uint32_t kCollide = 0x5;
    static constexpr float kDamage = 500.0f;
    static constexpr float kReloadTime = 5.0f;
    static constexpr float kNoHit = 1.0e14f;

    // Its shells' explosions belong to the game.
    explicit krTankCannon(krRunningGame& game);
    krTankCannon(const krTankCannon&) = delete;
    krTankCannon& operator=(const krTankCannon&) = delete;

    virtual void OnSceneAdd();
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnRender(const krRenderContext& render);
    virtual void OnTurretTarget(krTurretTargetData& target);
    virtual void Fire(krTurretFireData& fire);
    virtual void OnContact(krContact& contact);

    // pow(clamp(timer - 4.5, 0, 1), 0.3).
    static float FaderAt(float reloadTimer);

    // The definition (its reader fills these).
    krMessageReceiver* owner = nullptr; // the vehicle; its id is every shot's attacker
    krSubMesh* node = nullptr;          // the turret's node, whose materials flash

    krRayGeometry ray{1.0f};
    int32_t hitId = 0;
    float hitDistance = kNoHit;
    krVertex hitPoint;
    float reloadTimer = 0.0f;

private:
    krRunningGame& game_;
    uint32_t faderId_ = 0;
};
