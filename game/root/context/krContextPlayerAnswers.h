/*
 * Each override reads Layer() or Context() again on every call and keeps no copy, so an answer
 * always reflects the layer and context present at that moment. Queries about slots, cars,
 * drivers, cameras and seats go through the layer. Input and the scripted camera go through the
 * context, so they still answer while no layer exists.
 */
#pragma once
// The local players' answers (krGamePlayers) as a game context gives them:
// the layer's slots, cars, drivers and cameras, the engine's input and the
// scripted camera. Base gives Context() and Layer(), null while there is none;
// every answer is then that of no game.
#include "engine/runtime/krEngine.h"
#include "game/root/context/krContextAnswersBase.h"

#include <cmath>

// Base must supply Layer() and Context() and declare each of these methods virtual, since each is
// marked override; stacking the template on a Base without them does not compile.
template <class Base> class krContextPlayerAnswers : public Base
{
public:
    bool IsPlayerCar(int32_t entityId) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer && layer->IsPlayerCar(entityId);
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->GetPlayerCar(slot) : nullptr;
    }
    krMessageReceiver* GetPlayerDriver(int32_t slot) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->GetPlayerDriver(slot) : nullptr;
    }
    bool HasGameLayer() const override { return this->Layer() != nullptr; }
    int32_t GetPlayerSlotCount() const override
    {
        const krGameLayer* layer = this->Layer();
        // The count is the size of the layer's slot vector itself, the same bound that
        // BindPlayerSlot and SetPlayerSlotCar check against. Without a layer it is 0, so every
        // slot is out of range.
        return layer ? int32_t(layer->PlayerSlots.size()) : 0;
    }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->GetPlayerCamera(slot) : nullptr;
    }
    int32_t FindPlayerByCar(int32_t entityId) const override
    {
        const krGameLayer* layer = this->Layer();
        // Without a layer -1 stands for no player, the same value used for no seat in
        // GetPlayerSeat.
        return layer ? layer->FindPlayerByCar(entityId) : -1;
    }
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->FindPlayerByCamera(camera) : -1;
    }
    int32_t GetPlayerSeat(int32_t slot) const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->GetPlayerSeat(slot) : -1;
    }
    bool BindPlayerSlot(int32_t slot, int32_t car, int32_t seat, int32_t driver) override
    {
        krGameLayer* layer = this->Layer();
        // The negative check comes before the size_t conversion, so a negative slot never wraps to
        // a huge index. On false nothing is written. For example, with 2 slots, slot 2 returns
        // false and slot 1 is written.
        if (!layer || slot < 0 || size_t(slot) >= layer->PlayerSlots.size()) return false;
        // Car, seat and driver are overwritten together and stored as given; nothing checks that
        // the ids name existing entities.
        krPlayerSlot& bound = layer->PlayerSlots[size_t(slot)];
        bound.car = car;
        bound.seat = seat;
        bound.driver = driver;
        return true;
    }
    bool SetPlayerSlotCar(int32_t slot, int32_t car) override
    {
        krGameLayer* layer = this->Layer();
        if (!layer || slot < 0 || size_t(slot) >= layer->PlayerSlots.size()) return false;
        // Only the car changes; the slot's seat and driver keep their values.
        layer->PlayerSlots[size_t(slot)].car = car;
        return true;
    }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override
    {
        const krGameLayer* layer = this->Layer();
        // Without a layer the answer is the root of kNoCameraDistanceSquared, so it is in the same
        // units as a real distance rather than squared.
        return layer ? layer->DistanceToNearestPlayerCamera(point) : std::sqrt(kNoCameraDistanceSquared);
    }
    krInput* GetInput() const override
    {
        // Input comes from the context's engine, not the layer, so it is available before a
        // level's layer exists.
        return this->Context() ? this->Context()->GetEngine().GetInput() : nullptr;
    }
    krCreateCamera* GetScriptedCamera() const override
    {
        return this->Context() ? this->Context()->scriptedCamera : nullptr;
    }
    void SetScriptedCamera(krCreateCamera* camera) override
    {
        // Without a context the camera is dropped, and GetScriptedCamera keeps returning null.
        if (this->Context()) this->Context()->scriptedCamera = camera;
    }
};
