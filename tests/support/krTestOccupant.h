#pragma once
// A car occupant for tests of the rungs below the characters: it keeps what it
// is told (launches, weapon animations, hit reactions, seatings, standings,
// the human driver's input) and carries the driver's class identity, so that
// world objects take it as a thrown driver. Its extra jump marks it jumping and
// launches it from its seat. Its ragdoll is one sphere of the ragdoll
// category that meets the level, put into a world by the test.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/views/krThrownDriver.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krCameraSettingsFile.h"
#include "game/car/crew/krCarOccupant.h"

#include <cstdint>
#include <vector>

class krTestOccupant : public krMessageReceiver, public krCarOccupant, public krThrownDriver
{
    KR_CLASS_AS(krTestOccupant, krMessageReceiver, "krAnimatedDriver", u"krAnimatedDriver")
public:
    static void DeclareMessages(krMessageDeclarer<krTestOccupant>& messages)
    {
        messages.Handle<krHumanInput, &krTestOccupant::OnHumanInput>();
    }

    explicit krTestOccupant(krMessageReceiver* car, krString name = krString(u"Driver"))
        : characterName(std::move(name)), boundCar(car)
    {
        bone.SetCategoryBits(krCollisionCategory::kRagdollBone);
        bone.SetCollideBits(krCollisionCategory::kWorld);
        bone.receiver = this;
    }
    ~krTestOccupant() override
    {
        if (bone.world) bone.RemoveFromWorld(bone.world);
    }

    void AddSteeringTime(float seconds) override { steeringTimeLeft += seconds; }
    bool MarkSplashed() override
    {
        if (splashed) return false;
        splashed = 1;
        return true;
    }
    krMessageReceiver* GetDriversCar() const override { return boundCar; }

    void Launch(const krMatrix34& at) override
    {
        launched = true;
        transform = at;
        launches.push_back(at);
    }
    krMatrix34 GetTransform() const override { return transform; }
    krVertex GetVelocity() const override { return velocity; }
    bool IsLaunched() const override { return launched; }
    krMatrix34 GetSeatTransform() const override { return seatTransform; }
    krCamMode& GetCameraSettings() override { return cameraSettings; }
    // Writes the settings to cameraFileName unless it is empty.
    void SaveCamera() override
    {
        if (!cameraFileName.IsEmpty()) WriteCameraSettingsFile(cameraFileName, cameraSettings);
    }
    void ExtraJump() override
    {
        jumping = true;
        Launch(seatTransform);
    }
    void PlayWeaponAnimation(int32_t index) override { weapons.push_back(index); }
    uint64_t GetSteamId() const override { return steamId; }
    krString GetCharacterName() const override { return characterName; }
    float GetStillTime() const override { return stillTime; }
    void ReturnToSeat() override
    {
        launched = false;
        ++seatings;
    }
    void Reposition(const krVertex& position, const krMatrix33& rotation) override
    {
        standing = krMatrix34::FromRotation(rotation, position);
    }
    void PlayHitReaction() override { ++hitReactions; }
    void OnHumanInput(krHumanInputData* input) { inputs.push_back(*input); }

    krString characterName;
    krMessageReceiver* boundCar;
    bool launched = false;
    bool jumping = false;
    uint64_t steamId = 0;
    krMatrix34 seatTransform = krMatrix34::Identity;
    krMatrix34 transform = krMatrix34::Identity;
    krVertex velocity;
    krCamMode cameraSettings;
    float stillTime = 0.0f;
    int32_t seatings = 0;
    krString cameraFileName;
    krMatrix34 standing = krMatrix34::Identity;
    int32_t hitReactions = 0;
    float steeringTimeLeft = 0.0f;
    uint8_t splashed = 0;
    krSphereGeometry bone{0.5f};
    std::vector<krMatrix34> launches;
    std::vector<int32_t> weapons;
    std::vector<krHumanInputData> inputs;
};
