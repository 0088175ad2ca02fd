#pragma once
// How a car's bonus system reaches the driver of the car without the car
// knowing the drivers: the driver implements it (game/ai).
class krCarBonusReceiver
{
public:
    // Adds to the bonus meter of the driver's car, at most up to 1, and starts
    // the meter's gain pulse.
    virtual void AddCarBonus(float amount) = 0;
    // The meter of the driver's car; 0 without one.
    virtual float GetCarBonus() = 0;

protected:
    ~krCarBonusReceiver() = default;
};
