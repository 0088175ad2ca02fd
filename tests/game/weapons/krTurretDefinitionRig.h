#pragma once
// An armed vehicle made from the key text of its model's nodes: the model
// written by the mesh writer, its turrets made through the attachment kinds
// (which read their definitions), the vehicle's box and flat ground in a
// physics world, the projectile models the weapons load, and a scene that
// steps them all. For the definition tests and the definition fuzz harness;
// header-only, without the test framework.
#include "engine/core/scene/krScene.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/weapons/krTurret.h"
#include "tests/game/weapons/krTurretTestKinds.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestPhysicsSpace.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldDoor.h"

#include <memory>
#include <string>
#include <vector>

// Definition keys a hostile model may carry, each with a console line it
// must give (null: none needed).
struct TurretHostileKeys
{
    const char* keys;
    const char16_t* line;
};
inline constexpr TurretHostileKeys kTurretHostileKeys[] = {
    {"LIMITX nan\r\n", nullptr},
    {"LIMITX inf\r\nLIMITY -inf\r\n", nullptr},
    {"LIMITX 1e40\r\nVELLIMITX 1e40\r\n", u"no finite number"},
    {"MINX 30\r\nMAXX -30\r\n", nullptr},
    {"WEAPON krChaingun\r\nBPS 0\r\n", u"fires nothing"},
    {"WEAPON krChaingun\r\nBPS -1\r\n", u"fires nothing"},
    {"WEAPON krChaingun\r\nSIDE 1e40\r\n", u"no finite number"},
    {"WEAPON krRocketLauncher\r\nTTL -1\r\nRECHARGETIME -1\r\nHOMINGLIMIT -30\r\n", nullptr},
    {"WEAPON krRocket\r\nTTL nan\r\nRECHARGETIME nan\r\nHOMINGLIMIT nan\r\n", nullptr},
    {"WEAPON Laser\r\n", u"Invalid weapon Laser"},
    {"WEAPON krRocket\r\nWEAPONMODEL Models\\Missing.KRM\r\n", nullptr},
    {"WEAPON krChaingun\r\nBULLETMESH Models\\Missing.KRM\r\n", nullptr},
    {"WEAPON krMineLauncher\r\nWEAPONMODEL Models\\Missing.KRM\r\nBASEDAMAGE inf\r\n", nullptr},
    {"WEAPON krTankCannon\r\nWEAPONID 1e40\r\nAutoHide 1\r\n", nullptr},
    {"WEAPON krBombLauncher\r\nPARENT Other\r\n", u"refused"},
};

// A node "Gun" of the keys and a node "Other" that names it as its parent: a
// PARENT Other in the keys closes a loop.
inline std::vector<TurretTestNode> TurretKeysNodes(const std::string& keys)
{
    return {{"Gun", {0.0f, 5.0f, -10.0f, 0.0f}, 0.0f, keys}, {"Other", {}, 0.0f, "PARENT Gun\r\n"}};
}

// A car with every kind: a chain gun of mask 1, the rocket weapons of 2, the
// mine and bomb launchers of 8 and a cannon that no mask reaches.
inline std::vector<TurretTestNode> ArmedCarNodes()
{
    return {{"Base", {0.0f, 4.0f, 0.0f, 0.0f}, 0.0f, "WEAPON krChaingun\r\nWEAPONID 1\r\nLIMITX 180\r\n"},
            {"Pod", {0.0f, 4.0f, -5.0f, 0.0f}, 0.0f, "WEAPON krRocketLauncher\r\nWEAPONID 2\r\n"},
            {"Single", {2.0f, 4.0f, -5.0f, 0.0f}, 0.0f, "WEAPON krRocket\r\nWEAPONID 2\r\n"},
            {"Layer", {40.0f, 4.0f, 0.0f, 0.0f}, 0.0f, "WEAPON krMineLauncher\r\nWEAPONID 8\r\n"},
            {"Dropper", {10.0f, 30.0f, 0.0f, 0.0f}, 0.0f, "WEAPON krBombLauncher\r\nWEAPONID 8\r\n"},
            {"Cannon", {0.0f, 4.0f, 0.0f, 0.0f}, 0.0f, "WEAPON krTankCannon\r\nAutoHide 1\r\n"}};
}

// The running game of the rig: it has the physics world.
class TurretDefinitionGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krPhysicsWorld* world = nullptr;
};

class TurretDefinitionScene : public krScene
{
public:
    TurretDefinitionScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

class TurretDefinitionRig
{
public:
    explicit TurretDefinitionRig(const std::vector<TurretTestNode>& nodes) : TurretDefinitionRig()
    {
        Build(nodes);
    }
    TurretDefinitionRig()
    {
        RegisterMeshObjectKinds();
        CreateTestSpace(physics, false);
        physics.SetGravity({0.0f, -196.2f, 0.0f, 0.0f});
        game.world = &physics;
        scene->SetSceneReceiver(&door);
        for (const char* name : {"Rocket", "Bullet", "Bomb", "Mine"})
            PutModel(std::string("Models\\") + name + ".KRM", std::string(name) + "Body");
        ground.SetCategoryBits(0x1);
        ground.SetPosition({0.0f, -1.0f, 0.0f, 0.0f});
        ground.SetStatic();
        physics.AddGeometry(&ground);
        carBox.SetCategoryBits(0x4);
        carBox.receiver = &vehicle;
        carBox.SetPosition({0.0f, 2.0f, 0.0f, 0.0f});
        physics.AddGeometry(&carBox);
        scene->AddEntity(std::move(vehicleOwned));
    }

    // The model of the nodes in the scene, with its turrets.
    void Build(const std::vector<TurretTestNode>& nodes)
    {
        const std::vector<uint8_t> bytes = meshfile::WriteMesh(TurretModelLayout(nodes));
        files.Put(u"Armed.KRM", std::string(bytes.begin(), bytes.end()));
        model = krAddToScene(
            *scene, std::make_unique<krAdvancedMesh>(&vehicle, krString(u"Armed.KRM"), krString(), 1));
        for (const krSubEntity& sub : model->GetSubEntities())
            if (sub.object && sub.object->IsKindOf(krTurret::ClassId))
                turrets.push_back(static_cast<krTurret*>(sub.object.Get()));
    }
    ~TurretDefinitionRig()
    {
        scene->Destroy();
        physics.RemoveGeometry(&ground);
        physics.RemoveGeometry(&carBox);
    }
    TurretDefinitionRig(const TurretDefinitionRig&) = delete;
    TurretDefinitionRig& operator=(const TurretDefinitionRig&) = delete;

    // A model of one box sub-mesh of the name.
    void PutModel(const std::string& file, const std::string& piece)
    {
        const std::vector<uint8_t> bytes = meshfile::WriteMesh(meshfile::PiecesMesh(
            {{piece, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}}}, "Default.KRS"));
        files.Put(krString::FromUtf8(file.c_str()).CStr(), std::string(bytes.begin(), bytes.end()));
    }

    // One world step: a fire request of the mask to every turret when asked,
    // the scene's update phases and the physics.
    void Step(bool fire, int32_t mask = 0)
    {
        constexpr float kDt = 1.0f / 60.0f;
        if (fire)
            for (krTurret* turret : turrets)
            {
                krTurretFireData request;
                request.mask = mask;
                krSendMessage<krTurretFire>(*turret, request);
            }
        krUpdateData update{};
        update.stepTime = kDt;
        update.stepsPerSecond = 60.0f;
        scene->Broadcast<krUpdate>(update);
        krStepData final{kDt, 60.0f, 1};
        scene->Broadcast<krFinalUpdate>(final);
        physics.Step(kDt);
        physics.SendContactForces();
    }

    int32_t Count(int32_t classId) const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, classId);
        return int32_t(found.size());
    }

    MemoryFileSystem files;
    krPhysicsWorld physics;
    TestWorldDoor door{&physics};
    TurretDefinitionGame game;
    krBoxGeometry ground{krVertex{1000.0f, 1.0f, 1000.0f, 0.0f}};
    krBoxGeometry carBox{krVertex{2.0f, 1.0f, 3.0f, 0.0f}};
    // The scene's, which deletes it.
    std::unique_ptr<TurretTestVehicle> vehicleOwned = std::make_unique<TurretTestVehicle>(&game);
    TurretTestVehicle& vehicle = *vehicleOwned;
    TurretDefinitionScene* scene = new TurretDefinitionScene;
    krAdvancedMesh* model = nullptr;
    std::vector<krTurret*> turrets;
};
