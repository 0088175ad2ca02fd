#pragma once
// Stand-in for the turret until the weapons are built: a turret that a model
// carries, with its carrier (the object that owns the model) and its mount (the
// mesh entity that made it), placed where its model puts it. It reads no
// definition and has no weapon.
// Delete with krTurretStandIn.cpp when krTurret lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krMatrix.h"
#include "engine/mesh/krMeshEntityMessages.h"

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
};
