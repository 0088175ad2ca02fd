#pragma once
// The turret weapons that fire rockets: a launcher with a short reload, and a
// single rocket shown on the car's model, whose node is hidden while it
// recharges. While in a scene each publishes its launch record under its own
// entity id, and every rocket it fires copies that record.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/weapons/krRocketParams.h"

#include <cstdint>
#include <memory>

class krRunningGame;
class krAudio;
class krMesh;
class krSound;
struct krSubMesh;

class krRocketWeapon : public krMessageReceiver
{
    KR_CLASS(krRocketWeapon, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krRocketWeapon>& messages)
    {
        messages.Handle<krSceneAdd, &krRocketWeapon::OnSceneAdd>();
        messages.Handle<krSceneDel, &krRocketWeapon::OnSceneDel>();
        messages.Handle<krUpdate, &krRocketWeapon::OnUpdate>();
        messages.Handle<krTurretTarget, &krRocketWeapon::OnTurretTarget>();
        messages.Handle<krTurretFire, &krRocketWeapon::OnTurretFire>();
        messages.Handle<krTurretSetDamageMult, &krRocketWeapon::OnTurretSetDamageMult>();
    }

    ~krRocketWeapon() override;
    krRocketWeapon(const krRocketWeapon&) = delete;
    krRocketWeapon& operator=(const krRocketWeapon&) = delete;

    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnUpdate(const krUpdateData& update);
    virtual void OnTurretTarget(krTurretTargetData& target);
    virtual void OnTurretFire(krTurretFireData& fire);
    virtual void OnTurretSetDamageMult(const krTurretSetDamageMultData& multiplier);

    // The definition (its reader fills these).
    krMessageReceiver* owner = nullptr; // the vehicle; its id is every rocket's owner
    krString modelName;
    krRocketParams parameters;

    krSound* loopSound = nullptr; // held while in a scene; nothing plays it
    int32_t targetId = 0;
    float rechargeLeft = 0.0f; // fires while 0 or less

protected:
    // Its model and rockets draw under the game's world constants.
    explicit krRocketWeapon(krRunningGame& game) : game_(game) {}

private:
    void FreeSceneResources();

    krRunningGame& game_;
    // The device that loaded the loop sound, which takes it back.
    krAudio* loopSoundAudio_ = nullptr;
    std::unique_ptr<krMesh> model_;
    bool registered_ = false;
};

// Reloads in RECHARGETIME (0.25 s by default).
class krRocketLauncher : public krRocketWeapon
{
    KR_CLASS(krRocketLauncher, krRocketWeapon)
public:
    static void DeclareMessages(krMessageDeclarer<krRocketLauncher>&) {}
    explicit krRocketLauncher(krRunningGame& game);
};

// One rocket on the car's model: its node is hidden from the main pass while
// it recharges (1 s by default).
class krRocket : public krRocketWeapon
{
    KR_CLASS(krRocket, krRocketWeapon)
public:
    static void DeclareMessages(krMessageDeclarer<krRocket>& messages)
    {
        messages.Handle<krRender, &krRocket::OnRender>();
    }
    explicit krRocket(krRunningGame& game);

    void OnUpdate(const krUpdateData& update) override;
    virtual void OnRender(const krRenderContext& render);

    krSubMesh* node = nullptr; // the turret's node
};
