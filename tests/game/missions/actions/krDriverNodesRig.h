#pragma once
// The driver and damage nodes in a running game: a session scene numbered as
// a level's mission, local player slots whose cameras count how often they
// are settled, cars built from no folder, a car source that answers with the
// cars it lists and fires with its own id, nodes that answer what a test sets,
// and entities that note the damage and the removal they get.
#include "engine/core/config/krVariables.h"
#include "game/ai/krAIDriver.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCreateEntityBase.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krSceneTestEntity.h"

#include <memory>
#include <type_traits>
#include <vector>

// Counts the settling updates it gets and does nothing else with them. It has
// no owner: no devices, no world.
class SettleCountingCamera : public krEntityCamera
{
public:
    explicit SettleCountingCamera(krCameraOwner* owner) : krEntityCamera(owner) {}
    void OnFinalUpdate(const krStepData& step) override
    {
        if (step.stepTime == 1.0f && step.stepsPerSecond == 1.0f && step.speedMultiplier == 1) ++settles;
    }
    int32_t settles = 0;
};

struct DriverNodeSlot
{
    krEntityCamera* camera = nullptr;
    int32_t car = 0;
    int32_t seat = 0;
    int32_t driver = 0;
};

// A game with its local player slots.
class DriverNodeGame : public TestGame
{
public:
    DriverNodeGame() = default;
    DriverNodeGame(const DriverNodeGame&) = delete;
    DriverNodeGame& operator=(const DriverNodeGame&) = delete;

    bool HasGameLayer() const override { return hasLayer; }
    int32_t GetPlayerSlotCount() const override { return int32_t(slots.size()); }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return InRange(slot) ? slots[size_t(slot)].camera : nullptr;
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        return InRange(slot) && scene ? scene->GetEntity(slots[size_t(slot)].car) : nullptr;
    }
    bool BindPlayerSlot(int32_t slot, int32_t car, int32_t seat, int32_t driver) override
    {
        if (!InRange(slot)) return false;
        slots[size_t(slot)] = {slots[size_t(slot)].camera, car, seat, driver};
        return true;
    }
    bool InRange(int32_t slot) const { return slot >= 0 && size_t(slot) < slots.size(); }

    std::vector<DriverNodeSlot> slots;
    bool hasLayer = true;
};

// Answers target questions with the cars it lists that are still there, as a
// car creation node does, and fires its links with its own id.
class CarSource : public krTrigger
{
    KR_CLASS(CarSource, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<CarSource>& messages)
    {
        messages.Handle<krTriggerMessage, &CarSource::OnFiring>();
        messages.Handle<krGetTriggerTarget, &CarSource::OnQuestion>();
    }
    std::vector<int32_t> cars;
    int32_t asked = 0;

private:
    void OnFiring() { Fire(false); }
    void OnQuestion(krTriggerTargets& request)
    {
        ++asked;
        krCreateEntityBase::AnswerTargets(GetOwnerScene(), cars, request);
    }
};

// Answers with the ids a test sets, replacing the list or appending to it.
class FixedAnswer : public krMessageReceiver
{
    KR_CLASS(FixedAnswer, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<FixedAnswer>& messages)
    {
        messages.Handle<krGetTriggerTarget, &FixedAnswer::OnQuestion>();
    }
    std::vector<int32_t> ids;
    bool append = false;
    int32_t asked = 0;

private:
    void OnQuestion(krTriggerTargets& request)
    {
        ++asked;
        if (!append) request.clear();
        request.insert(request.end(), ids.begin(), ids.end());
    }
};

// Notes each damage record it gets, then takes a quarter of the amount off,
// as a car writes back the damage it took; notes the removal flag it leaves
// with, as an effect reads it.
class DamageNote : public krMessageReceiver
{
    KR_CLASS(DamageNote, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<DamageNote>& messages)
    {
        messages.Handle<krDamageMessage, &DamageNote::OnDamage>();
        messages.Handle<krSceneDel, &DamageNote::OnSceneDel>();
    }
    std::vector<krDamageMessageData> taken;
    std::vector<uint8_t>* removals = nullptr;

private:
    void OnDamage(krDamageMessageData& damage)
    {
        taken.push_back(damage);
        damage.amount *= 0.75f;
    }
    void OnSceneDel(const uint8_t& flag)
    {
        if (removals) removals->push_back(flag);
    }
};

// Puts the configuration variables back as they were.
class DriverNodeRig
{
public:
    explicit DriverNodeRig(int32_t slotCount = 1)
    {
        scene.SetNextEntityId(0x10000);
        game.scene = &scene;
        FiringLog().clear();
        for (int32_t i = 0; i < slotCount; ++i)
        {
            cameras.push_back(std::make_unique<SettleCountingCamera>(nullptr));
            game.slots.push_back({cameras.back().get()});
        }
    }
    ~DriverNodeRig() { krVariables = savedVariables_; }
    DriverNodeRig(const DriverNodeRig&) = delete;
    DriverNodeRig& operator=(const DriverNodeRig&) = delete;

    template <class T> T* Add()
    {
        auto* entity = krAddToScene(scene, std::make_unique<T>());
        if constexpr (std::is_base_of_v<krTrigger, T>) entity->context = &game;
        return entity;
    }
    krNewCar* AddCar() { return krAddToScene(scene, NewBareCar(game)); }
    // A car source listing the cars.
    CarSource* Source(std::vector<int32_t> cars)
    {
        CarSource* source = Add<CarSource>();
        source->cars = std::move(cars);
        return source;
    }
    template <class T> std::vector<T*> All()
    {
        std::vector<krMessageReceiver*> found;
        scene.GetEntitiesHandling(found, 0);
        std::vector<T*> matching;
        for (krMessageReceiver* entity : found)
            if (T* match = dynamic_cast<T*>(entity)) matching.push_back(match);
        return matching;
    }
    template <class T> T* Get(int32_t id) { return dynamic_cast<T*>(scene.GetEntity(id)); }
    void Fire(krMessageReceiver& node, int32_t instigator = 0)
    {
        krSendMessage<krTriggerMessage>(node, instigator);
    }
    krTriggerTargets Targets(krMessageReceiver& node, krTriggerTargets request = {})
    {
        krSendMessage<krGetTriggerTarget>(node, request);
        return request;
    }
    SettleCountingCamera& Camera(size_t slot = 0) { return *cameras[slot]; }

    // The scene goes first: its drivers hold the cameras and ask the game.
    std::vector<std::unique_ptr<SettleCountingCamera>> cameras;
    DriverNodeGame game;
    krNetScene scene;

private:
    krPropertyTable savedVariables_ = krVariables;
};
