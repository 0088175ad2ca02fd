#pragma once
// The turret tests' and the turret fuzz harness's cast: a vehicle model whose
// nodes are turrets (built through the attachment kinds from the mesh
// writer's file), the vehicle that owns it and hears what turrets pass on, a
// recording weapon, a target that answers where it is, and the answers of a
// host, a client or no game. Header-only, without the test framework.
#include "engine/core/math/krQuaternion.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krNetScene.h"
#include "game/base/krGameMember.h"
#include "game/base/krRunningGame.h"
#include "game/weapons/krTurret.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr float kTurretTestDegree = 0.0174532924f;

// A node of the model: name, position, a yaw of the node in degrees and the
// lines of definition keys ("KEY value\r\n") after its kind.
struct TurretTestNode
{
    std::string name;
    krVertex position;
    float yawDegrees = 0.0f;
    std::string keys = {};
};

inline meshfile::MeshLayout TurretModelLayout(const std::vector<TurretTestNode>& nodes)
{
    meshfile::MeshLayout layout = meshfile::ExampleMesh();
    layout.helpers.clear();
    layout.subMeshes.clear();
    for (const TurretTestNode& node : nodes)
    {
        meshfile::SubMesh sub;
        sub.name = node.name;
        sub.position = node.position;
        const float half = node.yawDegrees * kTurretTestDegree * 0.5f;
        sub.rotation = {0.0f, std::sin(half), 0.0f, std::cos(half)};
        sub.properties = "ENTITY krTurret\r\n" + node.keys;
        layout.subMeshes.push_back(sub);
    }
    return layout;
}

// Records every order; answers fired with its own byte.
class TurretTestWeapon : public krMessageReceiver
{
    KR_CLASS(TurretTestWeapon, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TurretTestWeapon>& messages)
    {
        messages.Handle<krTurretFire, &TurretTestWeapon::OnFire>();
        messages.Handle<krTurretTarget, &TurretTestWeapon::OnTarget>();
    }
    void OnFire(krTurretFireData& fire, int32_t, int32_t connection1, int32_t connection2)
    {
        orders.push_back(fire);
        pairs.push_back(connection1 | connection2);
        fire.fired = answer;
    }
    void OnTarget(const krTurretTargetData& target) { targets.push_back(target.target); }

    std::vector<krTurretFireData> orders;
    std::vector<int32_t> pairs;
    std::vector<int32_t> targets;
    uint8_t answer = 1;
};

// The vehicle: hears the damage its turrets pass on; answers the ammunition
// question when told a count.
class TurretTestVehicle : public krMessageReceiver, public krGameMember
{
    KR_CLASS(TurretTestVehicle, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TurretTestVehicle>& messages)
    {
        messages.Handle<krDamageMessage, &TurretTestVehicle::OnDamage>();
        messages.Handle<krTurretAmmo, &TurretTestVehicle::OnAmmo>();
    }
    void OnDamage(const krDamageMessageData& damage) { damages.push_back(damage.amount); }
    void OnAmmo(krTurretAmmoData& ask)
    {
        if (ammunition) ask.ammunition = *ammunition;
    }
    // Belongs to that game (to none when null).
    explicit TurretTestVehicle(krRunningGame* game = nullptr) : game(game) {}

    krRunningGame& Game() const override { return game ? *game : NoRunningGame(); }

    std::vector<float> damages;
    std::optional<int32_t> ammunition;
    krRunningGame* game = nullptr;
};

// A target at a point, moving.
class TurretTestTarget : public krMessageReceiver
{
    KR_CLASS(TurretTestTarget, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TurretTestTarget>& messages)
    {
        messages.Handle<krTargetMessage, &TurretTestTarget::OnTarget>();
    }
    void OnTarget(krTargetMessageData& answer)
    {
        answer.position = position;
        answer.velocity = velocity;
    }
    krVertex position;
    krVertex velocity;
};

// The session answers a peer gives.
class TurretTestGame : public krNoRunningGame
{
public:
    bool OwnsGame() const override { return owns; }
    bool IsClient() const override { return client; }
    bool IsServer() const override { return server; }
    krNetScene* GetScene() const override { return scene; }
    krNetConnectionManager* GetNetServer() const override { return manager; }
    bool IsSteamSession() const override { return steam; }

    bool owns = false;
    bool steam = false;
    bool client = false;
    bool server = false;
    krNetScene* scene = nullptr;
    krNetConnectionManager* manager = nullptr;
};

// The vehicle belongs to the peer's game while this lives: the turrets of the
// models made meanwhile are made for that game.
class TurretTestActing
{
public:
    TurretTestActing(TurretTestVehicle& vehicle, krRunningGame& game)
        : vehicle_(vehicle), previous_(std::exchange(vehicle.game, &game))
    {
    }
    ~TurretTestActing() { vehicle_.game = previous_; }
    TurretTestActing(const TurretTestActing&) = delete;
    TurretTestActing& operator=(const TurretTestActing&) = delete;

private:
    TurretTestVehicle& vehicle_;
    krRunningGame* previous_;
};

// A model of the nodes in the file, owned by the vehicle, not in a scene; each
// turret with the parent named in parents (by node order; empty for none) and
// a recording weapon.
inline std::unique_ptr<krAdvancedMesh> BuildTurretModel(MemoryFileSystem& files, const krString& file,
                                                        krMessageReceiver& vehicle,
                                                        const std::vector<TurretTestNode>& nodes,
                                                        std::vector<std::string> parents = {})
{
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(TurretModelLayout(nodes));
    files.Put(std::u16string(file.CStr()), std::string(bytes.begin(), bytes.end()));
    auto model = std::make_unique<krAdvancedMesh>(&vehicle, file, krString(), 1);
    parents.resize(nodes.size());
    std::vector<krTurret*> turrets;
    for (const krSubEntity& sub : model->GetSubEntities())
        if (sub.object->IsKindOf(krTurret::ClassId))
            turrets.push_back(static_cast<krTurret*>(sub.object.Get()));
    for (size_t i = 0; i < turrets.size() && i < parents.size(); ++i)
    {
        turrets[i]->parentName = krString::FromUtf8(parents[i].c_str());
        turrets[i]->SetWeapon(std::make_unique<TurretTestWeapon>());
    }
    // The keys come after the model made its turrets: tell them again.
    for (krTurret* turret : turrets)
    {
        krInitMeshEntityData init{model.get()};
        krSendMessage<krInitMeshEntity>(*turret, init);
    }
    return model;
}
