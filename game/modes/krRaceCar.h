#pragma once
// What the race nodes do to a car; they find it with FindCar.
class krNewCar;

// The car's race is over: its driver's controls let go (full brake, nothing
// else), the handbrake on, no more damage, and marked finished.
void PutInFinishedState(krNewCar& car);
