#pragma once
// What the projectile tests share: models written into memory, a scene whose
// receiver puts geometries into a physics world, and entities that answer the
// target question with a side and keep the damage they get.
#include "engine/core/math/krQuaternion.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krTurretMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/fx/core/krNewExplosion.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestPhysicsSpace.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldDoor.h"

#include <memory>
#include <optional>
#include <vector>

// A fire record from the muzzle with the rotation and the carrier's velocity.
inline krTurretFireData WeaponTestFireRecord(const krVertex& muzzle = {},
                                             const krQuaternion& rotation = krQuaternion::Identity,
                                             const krVertex& velocity = {})
{
    krTurretFireData fire;
    fire.muzzlePosition[0] = muzzle.x, fire.muzzlePosition[1] = muzzle.y, fire.muzzlePosition[2] = muzzle.z;
    fire.muzzleRotation[0] = rotation.x, fire.muzzleRotation[1] = rotation.y;
    fire.muzzleRotation[2] = rotation.z, fire.muzzleRotation[3] = rotation.w;
    fire.velocity[0] = velocity.x, fire.velocity[1] = velocity.y, fire.velocity[2] = velocity.z;
    return fire;
}

// Keeps every damage record and answers where it is; no target answer.
class ProjectileTestMute : public krMessageReceiver
{
    KR_CLASS(ProjectileTestMute, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ProjectileTestMute>& messages)
    {
        messages.Handle<krDamageMessage, &ProjectileTestMute::OnDamage>();
        messages.Handle<krOrientation, &ProjectileTestMute::OnOrientation>();
    }
    void OnDamage(const krDamageMessageData& damage) { damages.push_back(damage); }
    void OnOrientation(krOrientationData& answer) { answer.position = position; }

    krVertex position;
    krVertex velocity;
    std::vector<krDamageMessageData> damages;
};

// Answers the target question with its place and motion, and its side when it
// has one (else the field stays as sent).
class ProjectileTestParty : public ProjectileTestMute
{
    KR_CLASS(ProjectileTestParty, ProjectileTestMute)
public:
    static void DeclareMessages(krMessageDeclarer<ProjectileTestParty>& messages)
    {
        messages.Handle<krTargetMessage, &ProjectileTestParty::OnTarget>();
    }
    void OnTarget(krTargetMessageData& answer)
    {
        ++asked;
        if (side) answer.team = *side;
        answer.position = position;
        answer.velocity = velocity;
    }

    std::optional<int32_t> side;
    int32_t asked = 0;
};

// A party that takes a bullet's exact hit.
class ProjectileTestHitParty : public ProjectileTestParty
{
    KR_CLASS(ProjectileTestHitParty, ProjectileTestParty)
public:
    static void DeclareMessages(krMessageDeclarer<ProjectileTestHitParty>& messages)
    {
        messages.Handle<krExtDamageMessage, &ProjectileTestHitParty::OnExtDamage>();
    }
    void OnExtDamage(const krExtDamageMessageData& hit) { extended.push_back(hit); }
    std::vector<krExtDamageMessageData> extended;
};

class ProjectileTest : public testing::Test
{
protected:
    explicit ProjectileTest(bool multicore = false)
    {
        CreateTestSpace(physics, multicore);
        scene->SetSceneReceiver(&door);
    }
    ~ProjectileTest() override
    {
        for (auto& box : boxes)
            physics.RemoveGeometry(box.get());
        scene->Destroy();
    }

    void PutPieces(const std::u16string& name, const std::vector<meshfile::Piece>& pieces)
    {
        const std::vector<uint8_t> bytes = meshfile::WriteMesh(meshfile::PiecesMesh(pieces, "Default.KRS"));
        files.Put(name, std::string(bytes.begin(), bytes.end()));
    }

    template <class Party = ProjectileTestParty> Party& AddParty(std::optional<int32_t> side)
    {
        auto partyOwned = std::make_unique<Party>();
        auto* party = partyOwned.get();
        party->side = side;
        scene->AddEntity(std::move(partyOwned));
        return *party;
    }
    ProjectileTestMute& AddMute()
    {
        auto* mute = krAddToScene(*scene, std::make_unique<ProjectileTestMute>());
        return *mute;
    }

    // A box in the world answering for the receiver.
    void PutBox(const krVertex& at, const krVertex& half, krMessageReceiver* receiver,
                uint32_t category = 0x4)
    {
        auto box = std::make_unique<krBoxGeometry>(half);
        box->SetCategoryBits(category);
        box->receiver = receiver;
        box->SetPosition(at);
        physics.AddGeometry(box.get());
        boxes.push_back(std::move(box));
    }

    int32_t Explosions() const
    {
        std::vector<krMessageReceiver*> found;
        scene->FindAllEntitiesOfClass(found, krNewExplosion::ClassId);
        return int32_t(found.size());
    }

    // One update step of the seconds, straight to the entity.
    static void Step(krMessageReceiver& entity, float seconds)
    {
        krUpdateData update{};
        update.stepTime = seconds;
        update.stepsPerSecond = 1.0f / seconds;
        krSendMessage<krUpdate>(entity, update);
    }

    MemoryFileSystem files;
    TestRunningGame game;
    krPhysicsWorld physics;
    TestWorldDoor door{&physics};
    AttachTestScene* scene = new AttachTestScene;
    std::vector<std::unique_ptr<krBoxGeometry>> boxes;
};
