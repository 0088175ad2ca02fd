#pragma once
// What drives a car: the base of the human, remote and AI drivers. A driver is
// an entity of its own beside its car and knows the car only by its entity id,
// looking it up in its scene whenever it needs it. It holds the enabled flag
// (what the flag means for the car each driver decides), the player camera of
// a human driver, the car's bonus meter operations, and leaves the game when
// the game is reset.
#include "engine/core/base/krClass.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/car/aids/krCarBonusReceiver.h"

#include <cstdint>
#include <memory>

class krEntityCamera;
class krNewCar;

class krDriver : public krMessageReceiver, public krCarBonusReceiver
{
    KR_CLASS(krDriver, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krDriver>& messages)
    {
        messages.Handle<krGameReset, &krDriver::OnGameReset>();
    }

    // Enabled unless that game's "DefaultDriverState" is set to 0.
    explicit krDriver(const krGameServices& services = NoRunningGame());
    ~krDriver() override;
    krDriver(const krDriver&) = delete;
    krDriver& operator=(const krDriver&) = delete;

    // Leaves the game: the scene deletes the driver (after its iteration), a
    // driver in no scene deletes itself.
    virtual void Destroy();
    virtual void Enable();
    virtual void Disable();

    // The car entity in the driver's scene; null outside a scene, for id 0 or
    // once the car has gone.
    krMessageReceiver* GetCar() const;
    // The car when it is a krNewCar, else null.
    krNewCar* GetNewCar() const;

    // Nothing without a car (answers 0).
    void AddCarBonus(float amount) override;
    float GetCarBonus() override;

    bool IsEnabled() const { return enabled != 0; }

    // Hands the driver its creator made to the game's session scene under the
    // id, or under the scene's next id for 0. The joined driver; null when
    // there is no scene or it refuses, and the driver then stays in `made`.
    template <class T>
    static T* JoinGameScene(std::unique_ptr<T>&& made, int32_t id, const krRunningGame& game)
    {
        T* driver = made.get();
        krScene* scene = game.GetScene();
        if (!driver || !scene) return nullptr;
        const bool joined =
            id != 0 ? scene->AddEntityWithId(std::move(made), id) : scene->AddEntity(std::move(made)) != 0;
        return joined ? driver : nullptr;
    }

    // Only a human driver has one.
    krEntityCamera* camera = nullptr;
    uint8_t enabled = 1;
    int32_t carId = 0;

    // The services of the game the driver was made for.
    const krGameServices& Services() const { return services_; }

protected:
    void OnGameReset();

private:
    const krGameServices& services_;
};
