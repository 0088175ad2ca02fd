#pragma once
// What tests, benchmarks and fuzzers put into a car to set up a case: the
// fields of its concerns and its body, which the game reaches only through
// the car's calls and read-only views. Game code never names this
// (tools/dev/car-writes-check).
#include "game/car/krNewCar.h"

struct krCarInternals
{
    static krCarRaceStateFields& Race(krNewCar& car) { return car.race; }
    static krCarNetStateFields& NetState(krNewCar& car) { return car.netState; }
    static krCarLooksFields& Looks(krNewCar& car) { return car.looks; }
    static krCarSoundsFields& Sounds(krNewCar& car) { return car.sounds; }
    static krBody& Body(krNewCar& car) { return car.chassisBody; }
    static krCarCrewFields& Crew(krNewCar& car) { return car.crew; }
    static krCarConditionFields& Condition(krNewCar& car) { return car.condition; }
    static krCarAidsFields& Aids(krNewCar& car) { return car.aids; }
    static krCarInputsFields& Inputs(krNewCar& car) { return car.inputs; }
    static krNewCarFields& Fields(krNewCar& car) { return car; }
    static const krNewCarFields& Fields(const krNewCar& car) { return car; }
    // What the update sends every tenth of a second, at once.
    static void SendState(krNewCar& car) { car.SendState(); }
};
