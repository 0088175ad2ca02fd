#pragma once
// A movable node of a vehicle's model that aims and fires one weapon. Each
// step it turns its node toward its aim direction in yaw and pitch, within its
// angle limits and at a limited angular speed, and writes the node back into
// the mesh. It hands fire requests to its weapon, replicates the authority's
// shots to the other peers, and can be destroyed by damage, which hides it and
// every turret mounted on it. Turrets stack: one may name another of the same
// mesh as its parent and turn on top of it.
//
// The weapon is any receiver that takes krTurretFire records (and, for some,
// krTurretTarget); the turret owns it and adds it to its scene beside itself.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krCameraMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krAdvancedMesh;
class krGeometry;
class krPropertyTable;
struct krSubMesh;

class krTurret : public krMessageReceiver
{
    KR_CLASS(krTurret, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTurret>& messages)
    {
        messages.Handle<krInitMeshEntity, &krTurret::OnInitMeshEntity>();
        messages.Handle<krUpdateOrientation, &krTurret::OnUpdateOrientation>();
        messages.Handle<krSceneAdd, &krTurret::OnSceneAdd>();
        messages.Handle<krSceneDel, &krTurret::OnSceneDel>();
        messages.Handle<krFinalUpdate, &krTurret::Update>();
        messages.Handle<krRender, &krTurret::Render>();
        messages.Handle<krOrientation, &krTurret::OnOrientation>();
        messages.Handle<krTargetMessage, &krTurret::OnTargetMessage>();
        messages.Handle<krDamageMessage, &krTurret::OnDamage>();
        messages.Handle<krTurretAim, &krTurret::OnTurretAim>();
        messages.Handle<krTurretPosAim, &krTurret::OnTurretPosAim>();
        messages.Handle<krTurretTarget, &krTurret::OnTurretTarget>();
        messages.Handle<krTurretFire, &krTurret::OnTurretFire>();
        messages.Handle<krTurretFind, &krTurret::OnTurretFind>();
    }

    // Carried by owner (the vehicle) on the mesh entity mount, in the game;
    // its weapon is made for the same game.
    krTurret(krRunningGame& game, krMessageReceiver* owner, krAdvancedMesh* mount);
    ~krTurret() override;
    krTurret(const krTurret&) = delete;
    krTurret& operator=(const krTurret&) = delete;

    // The node the turret drives and is named after, and its definition keys:
    // limits, looks and the weapon it makes. Once, before the turret enters a scene.
    void ReadDefinition(krSubMesh* node, const krPropertyTable& properties);
    // Takes the weapon; one it had before is deleted. Before the turret enters a scene.
    void SetWeapon(std::unique_ptr<krMessageReceiver> weapon);

    virtual void OnInitMeshEntity(const krInitMeshEntityData& data);
    virtual void OnUpdateOrientation(const krUpdateOrientationData& data);
    virtual void OnSceneAdd();
    virtual void OnSceneDel(const uint8_t& flag);
    virtual void Update(const krStepData& step);
    virtual void Render(const krRenderContext& render);
    virtual void OnOrientation(krOrientationData& answer);
    virtual void OnTargetMessage(krTargetMessageData& answer);
    virtual void OnDamage(krDamageMessageData& damage);
    virtual void OnTurretAim(const krTurretAimData& aim);
    virtual void OnTurretPosAim(const krTurretPosAimData& aim);
    virtual void OnTurretTarget(krTurretTargetData& target);
    virtual void OnTurretFire(krTurretFireData& request, int32_t size, int32_t connection1,
                              int32_t connection2);
    virtual void OnTurretFind(krTurretFindData& find);

    // The definition (its reader fills these).
    krString parentName;
    krString fireEffect;
    krVertex fireEffectOffset;
    krString explosionEffect;
    bool autoHide = false;
    int32_t weaponMask = 0;
    // Yaw, then pitch, in radians and radians per second.
    float minAngles[2] = {};
    float maxAngles[2] = {};
    float speedLimits[2] = {kDefaultSpeedLimit, kDefaultSpeedLimit};
    // Reported to targeting and disabled on destruction; nothing sets it yet.
    krGeometry* collisionGeometry = nullptr;

    // The state.
    krMatrix34 ownerWorld = krMatrix34::Identity;
    krVertex ownerVelocity;
    krMatrix34 restTransform = krMatrix34::Identity;
    // In mesh space: the rest transform turned, on the parent.
    krMatrix34 transform = krMatrix34::Identity;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float idleTime = 0.0f;
    krVertex aimDirection{0.0f, 0.0f, 1.0f, 0.0f};
    int32_t targetId = 0;
    int32_t ammunition = -1;
    float health = kFullHealth;
    float fullHealth = kFullHealth;
    bool destroyed = false;

    const krString& GetName() const { return name_; }
    krSubMesh* GetNode() const { return node_; }
    krMessageReceiver* GetOwner() const { return owner_; }
    krMessageReceiver* GetParent() const { return parent_; }
    krMessageReceiver* GetWeapon() const { return weapon_.Get(); }
    int32_t GetWeaponId() const { return weapon_.GetId(); }
    const std::vector<krTurret*>& GetChildren() const { return children_; }

    static constexpr float kFullHealth = 10.0f;
    // 1e11 degrees a second: no limit.
    static constexpr float kDefaultSpeedLimit = 1e11f * 0.0174532924f;

private:
    bool Reaches(const krMessageReceiver* other) const;
    // The parent's transform in mesh space; the identity when it does not answer.
    krMatrix34 ParentTransform();
    // The rest pose in the world: owner world · parent · rest.
    krMatrix34 RestWorld();
    void FollowTarget(const krVertex& pivot);
    void TurnToward(const krMatrix33& restWorldRotation, float dt);
    void QueryAmmunition();
    void WriteNode();
    krTurretFireData BuildFireRecord(int32_t mask) const;
    // The record to the weapon, which sets fired when it fired.
    void HandToWeapon(krTurretFireData& fire);
    void Replicate(const krTurretFireData& fire) const;
    void PlayEffectOnNode(const krString& effect);
    void Destroy();
    void HideAndMark(bool self);
    krVertex WorldPivot() const;
    krMatrix33 WorldRotation() const;

    krRunningGame& game_;
    krString name_;
    krSubMesh* node_ = nullptr;
    krAdvancedMesh* mesh_ = nullptr;
    krMessageReceiver* owner_ = nullptr;
    krMessageReceiver* parent_ = nullptr;
    // In the turret's scene while the turret is.
    krKeptEntity<krMessageReceiver> weapon_;
    std::vector<krTurret*> children_;
};

// The normalised direction from one point toward another (w = 0); (0, 0, -1)
// where they coincide.
krVertex TurretDirection(const krVertex& from, const krVertex& to);
// One step of an angle toward the wanted one: the difference taken the short
// way round, clamped to the step, the result wrapped into [-pi, pi].
float StepTurretAngle(float current, float wanted, float step);
