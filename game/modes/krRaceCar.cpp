#include "game/modes/krRaceCar.h"

#include "game/car/krNewCar.h"

void PutInFinishedState(krNewCar& car)
{
    car.ResetDriverStatus();
    car.controls.Handbrake = 1;
    car.invulnerable = 1;
    car.race.finished = 1;
}
