#pragma once
// Stand-in for the turret until the weapons are built: a turret that a model
// carries, with its carrier (the object that owns the model) and its mount (the
// mesh entity that made it), placed where its model puts it, which vehicles
// aim, target, fire and ask with the turret records. It reads no definition
// and fires nothing; a find it answers with its own entity id, and every
// record it hears goes to the watcher. Delete with krTurretStandIn.cpp when
// krTurret lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/base/krTurretMessages.h"

#include <functional>
#include <string_view>

class krAdvancedMesh;
class krPropertyTable;
struct krSubMesh;

class krTurret : public krMessageReceiver
{
    KR_CLASS(krTurret, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTurret>& messages)
    {
        messages.Handle<krUpdateOrientation, &krTurret::OnUpdateOrientation>();
        messages.Handle<krInitMeshEntity, &krTurret::OnInitMeshEntity>();
        messages.Handle<krTurretAim, &krTurret::OnAim>();
        messages.Handle<krTurretTarget, &krTurret::OnTarget>();
        messages.Handle<krTurretFire, &krTurret::OnFire>();
        messages.Handle<krTurretFind, &krTurret::OnFind>();
    }

    // The turret and weapon definition of the node; nothing is read yet.
    void ReadDefinition(krSubMesh* node, const krPropertyTable& properties);

    krMessageReceiver* carrier = nullptr;
    krMessageReceiver* mount = nullptr;
    // The mesh entity that told the turret it made it.
    krAdvancedMesh* model = nullptr;
    krMatrix34 transform = krMatrix34::Identity;

private:
    void OnUpdateOrientation(krUpdateOrientationData* data) { transform = data->transform; }
    void OnInitMeshEntity(krInitMeshEntityData* data) { model = data->parent; }
    void OnAim(krTurretAimData* aim);
    void OnTarget(krTurretTargetData* target);
    void OnFire(krTurretFireData* fire);
    void OnFind(krTurretFindData* find);
};

// Hears each record a turret gets: the message ("Aim", "Target", "Fire",
// "Find"), the turret and the record's mask. Empty (the default): nobody.
using krTurretWatcher = std::function<void(std::string_view message, const krTurret& turret, int32_t mask)>;
void SetTurretWatcher(krTurretWatcher watcher);
