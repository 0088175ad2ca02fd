#pragma once
// What the turret tests share: a vehicle model whose nodes are turrets (built
// through the attachment kinds from the mesh writer's file), the vehicle that
// owns it and hears what turrets pass on, a recording weapon, a target that
// answers where it is, and the answers of a host, a client or no game.
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/net/krPeerDelivery.h"
#include "game/base/krRunningGame.h"
#include "game/weapons/krTurret.h"
#include "tests/game/car/attach/AttachTestSupport.h"
#include "tests/support/krStandInRecorders.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

constexpr float kTurretTestDegree = 0.0174532924f;

// A node of the model: name, position and a yaw of the node in degrees.
struct TurretTestNode
{
    std::string name;
    krVertex position;
    float yawDegrees = 0.0f;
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
        sub.properties = "ENTITY krTurret\r\n";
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
    void OnFire(krTurretFireData* fire, int32_t, int32_t connection1, int32_t connection2)
    {
        orders.push_back(*fire);
        pairs.push_back(connection1 | connection2);
        fire->fired = answer;
    }
    void OnTarget(krTurretTargetData* target) { targets.push_back(target->target); }

    std::vector<krTurretFireData> orders;
    std::vector<int32_t> pairs;
    std::vector<int32_t> targets;
    uint8_t answer = 1;
};

// The vehicle: hears the damage its turrets pass on; answers the ammunition
// question when told a count.
class TurretTestVehicle : public krMessageReceiver
{
    KR_CLASS(TurretTestVehicle, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TurretTestVehicle>& messages)
    {
        messages.Handle<krDamageMessage, &TurretTestVehicle::OnDamage>();
        messages.Handle<krTurretAmmo, &TurretTestVehicle::OnAmmo>();
    }
    void OnDamage(krDamageMessageData* damage) { damages.push_back(damage->amount); }
    void OnAmmo(krTurretAmmoData* ask)
    {
        if (ammunition) ask->ammunition = *ammunition;
    }
    std::vector<float> damages;
    std::optional<int32_t> ammunition;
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
    void OnTarget(krTargetMessageData* answer)
    {
        answer->position = position;
        answer->velocity = velocity;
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

// The game the peer's turrets ask while it lives.
class TurretTestActing
{
public:
    explicit TurretTestActing(krRunningGame& game) : previous_(SetRunningGame(&game)) {}
    ~TurretTestActing() { SetRunningGame(previous_); }
    TurretTestActing(const TurretTestActing&) = delete;
    TurretTestActing& operator=(const TurretTestActing&) = delete;

private:
    krRunningGame* previous_;
};

// Every reliable send to a connection with its bytes.
class TurretTestSends : StandInRecorder
{
public:
    struct Send
    {
        int32_t connection[2];
        int32_t target;
        int32_t messageId;
        std::vector<uint8_t> payload;
    };
    TurretTestSends()
    {
        SetNetSendWatcher(
            [this](int32_t c1, int32_t c2, int32_t target, int32_t messageId,
                   std::span<const uint8_t> payload) {
                sends.push_back({{c1, c2}, target, messageId, {payload.begin(), payload.end()}});
            });
    }
    ~TurretTestSends() { SetNetSendWatcher(nullptr); }
    std::vector<Send> sends;
};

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
        PutModel(u"Model.KRM", TurretModelLayout(nodes));
        auto* model = new krAdvancedMesh(&vehicle, krString(u"Model.KRM"), krString(), 1);
        parents.resize(nodes.size());
        std::vector<krTurret*> turrets = SubEntitiesOf<krTurret>(*model);
        for (size_t i = 0; i < turrets.size(); ++i)
        {
            turrets[i]->parentName = krString::FromUtf8(parents[i].c_str());
            turrets[i]->SetWeapon(new TurretTestWeapon);
        }
        // The keys come after the model made its turrets: tell them again.
        for (krTurret* turret : turrets)
        {
            krInitMeshEntityData init{model};
            krSendMessage<krInitMeshEntity>(*turret, init);
        }
        (into ? into : scene)->AddEntity(model);
        return model;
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
};
