/*
 * The base driver. Its enabled flag starts from the game settings. Its car is looked up by id in
 * the owner scene on every call. Bonus calls reach the car only when it is a krNewCar. A game
 * reset destroys the driver.
 */
#include "game/ai/krDriver.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"

#include <algorithm>

krDriver::krDriver(const krGameServices& services) : services_(services)
{
    // Any nonzero value enables; a missing setting reads 1.
    enabled = services.GetSettings().Get(u"DefaultDriverState").GetInt(1) != 0 ? 1 : 0;
}

krDriver::~krDriver() = default;

void krDriver::Destroy()
{
    Release(true);
}

void krDriver::Enable()
{
    enabled = 1;
}

void krDriver::Disable()
{
    enabled = 0;
}

krMessageReceiver* krDriver::GetCar() const
{
    return krScene::GetEntity(GetOwnerScene(), carId);
}

krNewCar* krDriver::GetNewCar() const
{
    return AsNewCar(GetCar());
}

void krDriver::AddCarBonus(float amount)
{
    krNewCar* car = GetNewCar();
    if (!car) return;
    car->GainBonus(amount);
}

float krDriver::GetCarBonus()
{
    const krNewCar* car = GetNewCar();
    return car ? car->Aids().BonusMeter() : 0.0f;
}

void krDriver::OnGameReset()
{
    Destroy();
}
