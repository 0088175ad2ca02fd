// The turret's damage: destruction, which hides it and every turret mounted on
// it, the damage passed on down to the vehicle, and its debug lines.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krColor.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/weapons/krTurret.h"

namespace
{
// The render pass the debug lines are drawn in.
constexpr int32_t kTurretLinePass = 17;
// Both debug lines are this long, in world units.
constexpr float kTurretLineLength = 100.0f;
} // namespace

void krTurret::HideAndMark(bool self)
{
    // Only the turret that was hit loses its health. Those mounted on it keep theirs but are
    // hidden and marked destroyed, which stops their Update.
    if (self) health = 0.0f;
    if (node_) node_->hidden = true;
    destroyed = true;
    for (krTurret* child : children_)
        child->HideAndMark(false);
}

void krTurret::Destroy()
{
    if (!explosionEffect.IsEmpty())
    {
        PlayEffectOnNode(explosionEffect);
        krConsoleHub::Printf("Turret destroyed!");
    }
    if (collisionGeometry) collisionGeometry->Disable();
    HideAndMark(true);
}

void krTurret::OnDamage(krDamageMessageData& damage)
{
    const float amount = damage.amount;
    // Destroys only on the step from above zero to zero or below. Health 10 and a hit of 12
    // destroy it and leave -2; a further 5 does not destroy it again.
    if (health > 0.0f && health - amount <= 0.0f) Destroy();
    health -= amount;
    // The damage is passed on whole. A stacked turret's parent passes it on again, so the owner
    // hears it once from each level.
    if (parent_) krSendMessage<krDamageMessage>(*parent_, damage);
    if (owner_) krSendMessage<krDamageMessage>(*owner_, damage);
}

void krTurret::Render(const krRenderContext& render)
{
    const krPropertyTable& settings = game_.GetSettings();
    if (render.pass != kTurretLinePass || !settings.HasW(u"ShowTurretLines") ||
        settings.Get(u"ShowTurretLines").GetInt(0) != 1)
        return;
    krVideo* video = game_.GetVideo();
    if (!video) return;
    const krVertex pivot = WorldPivot();
    const krVertex forward = ownerWorld.GetRotation() * transform.GetRotation().GetColumn(2);
    // Red runs along the node's current +Z in the world and yellow along the aim direction, both
    // from the pivot.
    video->DrawLine(pivot, pivot + forward * kTurretLineLength, krColor{1.0f, 0.0f, 0.0f, 1.0f});
    video->DrawLine(pivot, pivot + aimDirection * kTurretLineLength, krColor{1.0f, 1.0f, 0.0f, 1.0f});
}
