#pragma once
// What the turret tests share: the cast of krTurretTestKinds.h, the sends a
// host makes, and a fixture with the attachment kinds, files and a scene.
#include "engine/core/config/krVariables.h"
#include "engine/net/krPeerDelivery.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/game/weapons/krTurretTestKinds.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krStandInRecorders.h"
#include "tests/support/krTestNetServer.h"

#include <span>
#include <vector>

class TurretTest : public AttachTest
{
protected:
    TurretTest() { krVariables.Set(krString(u"TurretsEnabled"), krString(u"1")); }
    ~TurretTest() override
    {
        // Before the vehicle the turrets pass damage to.
        if (scene) scene->Destroy();
        scene = nullptr;
        krVariables.Set(krString(u"TurretsEnabled"), krString(u"0"));
        krVariables.Set(krString(u"ShowTurretLines"), krString(u"0"));
    }

    // A model of the nodes owned by the vehicle, in the scene given (the
    // fixture's when none), each turret with the parent named in parents
    // (by node order; empty for none) and a recording weapon.
    krAdvancedMesh* AddModel(const std::vector<TurretTestNode>& nodes, std::vector<std::string> parents = {},
                             krScene* into = nullptr)
    {
        // A file of its own: meshes are shared by name.
        return krAddToScene(*(into ? into : scene),
                            BuildTurretModel(files, krString::Format(u"Model%d.KRM", ++models_), vehicle,
                                             nodes, std::move(parents)));
    }

    static std::vector<krTurret*> TurretsOf(const krAdvancedMesh& model)
    {
        return SubEntitiesOf<krTurret>(model);
    }
    static TurretTestWeapon& WeaponOf(const krTurret& turret)
    {
        return *static_cast<TurretTestWeapon*>(turret.GetWeapon());
    }

    static void FinalUpdate(krTurret& turret, float dt)
    {
        krStepData step{dt, 1.0f / dt, 1};
        krSendMessage<krFinalUpdate>(turret, step);
    }

    static krVertex Forward(const krTurret& turret)
    {
        return turret.ownerWorld.GetRotation() * turret.transform.GetRotation().GetColumn(2);
    }

    TurretTestVehicle vehicle;

private:
    int32_t models_ = 0;
};
