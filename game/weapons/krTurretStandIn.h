#pragma once
// Stand-in for the mounted turret until the weapons are built: a model's
// turret node that vehicles aim, target, fire and ask with the turret records.
// It fires nothing; a find it answers with its own entity id, and every record
// it hears goes to the watcher. Delete when the turret lands.
#include "engine/core/base/krClass.h"
#include "game/base/krTurretMessages.h"

#include <functional>
#include <string_view>

class krTurret : public krMessageReceiver
{
    KR_CLASS(krTurret, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTurret>& messages)
    {
        messages.Handle<krTurretAim, &krTurret::OnAim>();
        messages.Handle<krTurretTarget, &krTurret::OnTarget>();
        messages.Handle<krTurretFire, &krTurret::OnFire>();
        messages.Handle<krTurretFind, &krTurret::OnFind>();
    }

private:
    void OnAim(krTurretAimData* aim);
    void OnTarget(krTurretTargetData* target);
    void OnFire(krTurretFireData* fire);
    void OnFind(krTurretFindData* find);
};

// Hears each record a turret gets: the message ("Aim", "Target", "Fire",
// "Find"), the turret and the record's mask. Empty (the default): nobody.
using krTurretWatcher = std::function<void(std::string_view message, const krTurret& turret, int32_t mask)>;
void SetTurretWatcher(krTurretWatcher watcher);
