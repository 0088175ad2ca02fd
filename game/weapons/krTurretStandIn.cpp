#include "game/weapons/krTurretStandIn.h"

#include <utility>

namespace
{
krTurretWatcher& Watcher()
{
    static krTurretWatcher watcher;
    return watcher;
}

void Tell(std::string_view message, const krTurret& turret, int32_t mask)
{
    // An empty std::function tests false, so with no watcher set the report is skipped.
    if (Watcher()) Watcher()(message, turret, mask);
}
} // namespace

void krTurret::OnAim(krTurretAimData* aim)
{
    Tell("Aim", *this, aim->mask);
}

void krTurret::OnTarget(krTurretTargetData* target)
{
    Tell("Target", *this, target->mask);
}

void krTurret::OnFire(krTurretFireData* fire)
{
    Tell("Fire", *this, fire->mask);
}

void krTurret::OnFind(krTurretFindData* find)
{
    find->entityId = GetEntityId();
    Tell("Find", *this, find->mask);
}

void SetTurretWatcher(krTurretWatcher watcher)
{
    Watcher() = std::move(watcher);
}

void krTurret::ReadDefinition(krSubMesh*, const krPropertyTable&) {}
