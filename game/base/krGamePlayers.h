#pragma once
// The running game's local players: their slots, cars, drivers, cameras and
// input. Without a game every question has the answer of no game.
#include <cstdint>

class krCreateCamera;
class krEntityCamera;
class krInput;
class krMessageReceiver;
struct krVertex;

// The squared distance to the nearest player camera when there is none.
inline constexpr float kNoCameraDistanceSquared = 1e21f;

class krGamePlayers
{
public:
    virtual ~krGamePlayers() = default;

    // Whether the current game layer exists: without one the slot questions
    // answer none, which is not the same as a layer without players.
    virtual bool HasGameLayer() const { return false; }
    // The local player slots; a slot out of range answers null or -1.
    virtual int32_t GetPlayerSlotCount() const { return 0; }
    virtual bool IsPlayerCar(int32_t entityId) const = 0;
    virtual krMessageReceiver* GetPlayerCar(int32_t slot) const = 0;
    virtual krMessageReceiver* GetPlayerDriver(int32_t slot) const = 0;
    virtual krEntityCamera* GetPlayerCamera(int32_t slot) const = 0;
    virtual int32_t FindPlayerByCar(int32_t entityId) const = 0;
    // The first slot whose camera it is, -1 when none.
    virtual int32_t FindPlayerByCamera(const krEntityCamera* /*camera*/) const { return -1; }
    // The seat of its car that the slot's player sits in, as the driver binding
    // wrote it; -1 for a slot out of range.
    virtual int32_t GetPlayerSeat(int32_t /*slot*/) const { return -1; }
    // A human driver's binding: the slot's car, the seat its player sits in and
    // its driver; false (nothing written) for a slot out of range.
    virtual bool BindPlayerSlot(int32_t /*slot*/, int32_t /*car*/, int32_t /*seat*/, int32_t /*driver*/)
    {
        return false;
    }
    // The slot's car becomes that entity; false (nothing written) for a slot
    // out of range.
    virtual bool SetPlayerSlotCar(int32_t /*slot*/, int32_t /*car*/) { return false; }
    // The root of kNoCameraDistanceSquared when no slot has a camera.
    virtual float DistanceToNearestPlayerCamera(const krVertex& point) const = 0;
    // The engine's input device; null without one.
    virtual krInput* GetInput() const { return nullptr; }
    // The scripted camera node whose shot runs, one at most; null when none.
    // Nothing is kept without a game.
    virtual krCreateCamera* GetScriptedCamera() const { return nullptr; }
    virtual void SetScriptedCamera(krCreateCamera* camera) { (void)camera; }
};
