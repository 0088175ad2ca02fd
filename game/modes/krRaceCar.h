#pragma once
// The one way the race nodes reach the fields of a car. The ids a race works
// with come from mission answers and peers, which may name any entity: only a
// car is answered, so nothing is ever written into an entity of another kind.
#include <cstdint>

class krNewCar;
class krScene;

// The car of that id in the scene; null for a missing entity or one that is
// not a car.
krNewCar* FindRaceCar(const krScene* scene, int32_t id);

// The car's race is over: its driver's controls let go (full brake, nothing
// else), the handbrake on, no more damage, and marked finished.
void PutInFinishedState(krNewCar& car);
