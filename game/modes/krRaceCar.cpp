/*
 * Releases the driver's controls first, then marks the car's race finished.
 */
#include "game/modes/krRaceCar.h"

#include "game/car/krNewCar.h"

void PutInFinishedState(krNewCar& car)
{
    car.ResetDriverStatus();
    car.FinishRace();
}
