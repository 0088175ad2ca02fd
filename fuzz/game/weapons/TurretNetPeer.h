#pragma once
// The input of TurretNetFuzz and the peer it is delivered to: an armed vehicle
// (a base turret carrying a barrel, each with a recording weapon) in a client's
// scene and in a host's. The input is packets one after the other, each a
// byte that picks the side (high bit: the host, from a connection) and the
// target among the peer's entities, a byte that picks the message, two bytes
// with the payload's length (little-endian) and the payload.
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "fuzz/support/FuzzPackets.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "tests/game/weapons/krTurretTestKinds.h"
#include "tests/support/krSceneTestEntity.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

// The turret's own, the records it takes locally, records that hold
// pointers, phase messages and ids nothing knows.
inline constexpr std::array<int32_t, 17> kTurretNetMessages = {krTurretFire::ClassId,
                                                               krTurretAim::ClassId,
                                                               krTurretPosAim::ClassId,
                                                               krTurretTarget::ClassId,
                                                               krTurretFind::ClassId,
                                                               krTurretAmmo::ClassId,
                                                               krTurretSetDamageMult::ClassId,
                                                               krDamageMessage::ClassId,
                                                               krTargetMessage::ClassId,
                                                               krOrientation::ClassId,
                                                               krGeometryAdd::ClassId,
                                                               krInitMeshEntity::ClassId,
                                                               krUpdateOrientation::ClassId,
                                                               krFinalUpdate::ClassId,
                                                               krRender::ClassId,
                                                               krSceneDel::ClassId,
                                                               0x12345678};

inline uint8_t TurretNetMessageIndex(int32_t messageId)
{
    for (size_t i = 0; i < kTurretNetMessages.size(); ++i)
        if (kTurretNetMessages[i] == messageId) return uint8_t(i);
    return 0;
}

class TurretNetScene : public krScene
{
public:
    TurretNetScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

// One peer: the vehicle's model in its scene, the same ids on every peer; its
// turrets are made for the peer's game.
class TurretNetPeer
{
public:
    TurretNetPeer(MemoryFileSystem& files, krRunningGame& game)
    {
        vehicle.game = &game;
        model = krAddToScene(*scene, BuildTurretModel(files, krString(u"Armed.KRM"), vehicle,
                                                      {{"Base", {0.0f, 1.0f, 0.0f, 0.0f}},
                                                       {"Barrel", {0.0f, 2.0f, 0.0f, 0.0f}}},
                                                      {"", "Base"}));
        for (const krSubEntity& sub : model->GetSubEntities())
            if (sub.object->IsKindOf(krTurret::ClassId))
                turrets.push_back(static_cast<krTurret*>(sub.object.Get()));
        for (krTurret* turret : turrets)
        {
            turret->weaponMask = 1;
            turret->minAngles[0] = turret->minAngles[1] = -3.0f;
            turret->maxAngles[0] = turret->maxAngles[1] = 3.0f;
        }
    }
    ~TurretNetPeer() { scene->Destroy(); }
    TurretNetPeer(const TurretNetPeer&) = delete;
    TurretNetPeer& operator=(const TurretNetPeer&) = delete;

    // The turrets, their weapons, the model, the scene's own id and one nobody has.
    std::vector<int32_t> Targets() const
    {
        std::vector<int32_t> targets;
        for (const krTurret* turret : turrets)
            targets.push_back(turret->GetEntityId());
        for (const krTurret* turret : turrets)
            targets.push_back(turret->GetWeaponId());
        targets.push_back(model->GetEntityId());
        targets.push_back(0);
        targets.push_back(0x7FFF0000);
        return targets;
    }

    TurretTestVehicle vehicle;
    TurretNetScene* scene = new TurretNetScene;
    krAdvancedMesh* model = nullptr;
    std::vector<krTurret*> turrets;
};

} // namespace fuzz
