/*
 * Copies the friction, slowdown and bumpiness of a hit surface onto the wheel whose ray or sphere
 * is the given geometry, or sets the slowdown alone on every wheel.
 */
#include "game/car/krNewCar.h"

bool krNewCar::ApplyWheelSurface(const krGeometry* geometry, const krWheelSurface& surface,
                                 int32_t smokeIndex)
{
    for (krCarWheel& wheel : wheels)
    {
        // A null geometry matches no wheel, so the call then returns false.
        if (!geometry || (geometry != wheel.ray.get() && geometry != wheel.sphere.get())) continue;
        wheel.surfaceMu = surface.friction0;
        wheel.surfaceMu2 = surface.friction1;
        wheel.surfaceBonus = surface.slowdown;
        wheel.surfaceBumpiness = surface.bumpiness;
        wheel.surfaceBonusSpeed = surface.slowdownThreshold;
        looks.tireSmokeIndex = smokeIndex;
        return true;
    }
    return false;
}

void krNewCar::ApplyWheelSlowdown(float slowdown, float slowdownThreshold)
{
    for (krCarWheel& wheel : wheels)
    {
        wheel.surfaceBonus = slowdown;
        wheel.surfaceBonusSpeed = slowdownThreshold;
    }
}
