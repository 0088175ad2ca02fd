// The turret's life: its parent among the turrets of its mesh, its weapon's
// scene entry and exit, and the answers it gives other entities.
#include "game/weapons/krTurret.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krSubMesh.h"
#include "game/weapons/krTurretDeliveryRules.h"

#include <algorithm>
#include <limits>

namespace
{
// The inverse of a rotation followed by a translation.
krMatrix34 InverseOfRigid(const krMatrix34& m)
{
    // R transposed undoes the rotation and -R^T·t undoes the translation, so a pure move to (1, 2,
    // 3) inverts to (-1, -2, -3).
    const krMatrix33 back = m.GetRotation().Transposed();
    const krVertex t = back * m.GetTranslation();
    return krMatrix34::FromRotation(back, {-t.x, -t.y, -t.z, 0.0f});
}

krMatrix34 NodeTransform(const krSubMesh& node)
{
    return krMatrix34::FromRotation(node.rotation.ToMatrix(), node.position);
}
} // namespace

// The mount stands as parent until OnInitMeshEntity finds a parent turret; ParentTransform asks
// whichever one it is for its pose.
krTurret::krTurret(krRunningGame& game, krMessageReceiver* owner, krAdvancedMesh* mount)
    : game_(game), owner_(owner), parent_(mount)
{
    DeclareTurretDeliveryRules();
}

krTurret::~krTurret() = default;

void krTurret::SetWeapon(std::unique_ptr<krMessageReceiver> weapon)
{
    weapon_.Reset(std::move(weapon));
}

// True when other is this turret or any turret stacked on it, searched depth first down the child
// lists.
bool krTurret::Reaches(const krMessageReceiver* other) const
{
    if (other == this) return true;
    return std::any_of(children_.begin(), children_.end(),
                       [other](const krTurret* child) { return child->Reaches(other); });
}

void krTurret::OnInitMeshEntity(const krInitMeshEntityData& data)
{
    mesh_ = data.parent;
    krMatrix34 parentNode = krMatrix34::Identity;
    bool refused = false;
    if (mesh_ && !parentName.IsEmpty())
        for (const krSubEntity& sub : mesh_->GetSubEntities())
        {
            // Only objects whose class id is exactly krTurret's are candidates.
            if (!sub.object || sub.object->GetClassId() != ClassId) continue;
            auto* candidate = static_cast<krTurret*>(sub.object.Get());
            if (!candidate->name_.Equals(parentName)) continue;
            // Hiding and marking go down the child lists: they must end.
            if (Reaches(candidate))
            {
                refused = true;
                continue;
            }
            parent_ = candidate;
            candidate->children_.push_back(this);
            parentNode = candidate->node_ ? NodeTransform(*candidate->node_) : krMatrix34::Identity;
        }
    if (refused)
        krConsoleHub::Printf("Turret %ls: parent %ls refused, it would close a loop", name_, parentName);
    const krMatrix34 own = node_ ? NodeTransform(*node_) : krMatrix34::Identity;
    // This is the node's pose relative to its parent's node, so ParentTransform · restTransform
    // gives the node back. A parent node at (0, 1, 0) and this one at (0, 2, 0), both unturned,
    // leave the rest at (0, 1, 0). With no parent turret, the rest is the node's own mesh-space
    // pose.
    restTransform = InverseOfRigid(parentNode) * own;
}

void krTurret::OnUpdateOrientation(const krUpdateOrientationData& data)
{
    ownerWorld = data.transform;
    ownerVelocity = data.velocity;
}

void krTurret::OnSceneAdd()
{
    // A zero step: the node takes the current pose without turning.
    krStepData still{0.0f, std::numeric_limits<float>::infinity(), 1};
    Update(still);
    // The weapon joins after the zero step has written the node pose.
    weapon_.JoinLocal(GetOwnerScene());
}

void krTurret::OnSceneDel(const uint8_t& flag)
{
    // Gone when the weapon has gone meanwhile (a scene taken down deletes it).
    weapon_.Leave(flag != 0);
}

krVertex krTurret::WorldPivot() const
{
    // transform is in mesh space; the owner's world matrix carries its translation into the world.
    return ownerWorld.TransformPoint(transform.GetTranslation());
}

krMatrix33 krTurret::WorldRotation() const
{
    return ownerWorld.GetRotation() * transform.GetRotation();
}

void krTurret::OnOrientation(krOrientationData& answer)
{
    // The answer is in mesh space. A stacked child's ParentTransform reads it, so the child turns
    // on top of this turret's turned pose.
    answer.position = transform.GetTranslation();
    answer.orientation.FromMatrix(transform);
}

void krTurret::OnTargetMessage(krTargetMessageData& answer)
{
    answer.geometry = collisionGeometry;
    answer.position = WorldPivot();
    answer.orientation.FromMatrix(WorldRotation());
    // The velocity is zero, so a shooter leading by velocity aims at the pivot itself.
    answer.velocity = krVertex::Zero;
    answer.health = health;
    answer.maxHealth = fullHealth;
    answer.alive = 1.0f;
    // A turret is always of side 1.
    answer.team = 1;
}

void krTurret::OnTurretAim(const krTurretAimData& aim)
{
    if (!TurretMaskReaches(aim.mask, weaponMask)) return;
    // The direction is taken as given, without normalising.
    aimDirection = {aim.direction[0], aim.direction[1], aim.direction[2], aim.direction[3]};
}

void krTurret::OnTurretPosAim(const krTurretPosAimData& aim)
{
    if (!TurretMaskReaches(aim.mask, weaponMask)) return;
    const krVertex point{aim.point[0], aim.point[1], aim.point[2], 0.0f};
    // Aimed from the rest pose's origin, the pivot before any turn.
    aimDirection = TurretDirection(RestWorld().GetTranslation(), point);
}

void krTurret::OnTurretTarget(krTurretTargetData& target)
{
    if (!TurretMaskReaches(target.mask, weaponMask)) return;
    // Kept for FollowTarget, which re-aims at that entity each step.
    targetId = target.target;
    if (weapon_) krSendMessage<krTurretTarget>(*weapon_.Get(), target);
}

void krTurret::OnTurretFind(krTurretFindData& find)
{
    // Only a turret that has a weapon, matches the mask and has idled strictly longer than the
    // best so far answers. A find at 2.0 s is taken by one at 3.5 s and then kept by another at
    // 3.5 s.
    if (!weapon_ || !TurretMaskReaches(find.mask, weaponMask) || !(idleTime > find.idleTime)) return;
    find.entityId = GetEntityId();
    find.idleTime = idleTime;
}
