/*
 * A car's race state and a car whose speed, race gap and owner pair are public.
 */
#pragma once
struct krCarRaceState
{
    float gap = 0.0f;
};

class krNewCar : public krMessageReceiver
{
public:
    struct krCarInput;
    krNewCar& operator=(const krNewCar&) = delete;
    void SetRaceGap(float gap) { race.gap = gap; }
    const krCarRaceState& Race() const { return race; }
    /* Hands out the race state writable, so callers can change the gap through it. */
    krCarRaceState& MutableRace() { return race; }

    float speed = 0.0f;
    krCarRaceState race;
    int32_t owner[2] = {};

private:
    float hidden = 0.0f;
};
