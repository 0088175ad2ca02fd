// The decay of the two hit reactions: the drawn body spin and the drag.
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"

#include <cmath>

namespace
{
constexpr float kSpinFloor = -0.1f;
constexpr float kSpinRate = 1.5f;
} // namespace

void krNewCar::UpdateSpin(float dt)
{
    aids.bodySpinTarget = std::max(aids.bodySpinTarget - dt * settings->SpinSpeed, kSpinFloor);
    aids.bodySpinAmount = Approach(aids.bodySpinAmount, aids.bodySpinTarget, kSpinRate * dt);
}

void krNewCar::UpdateDelay(float dt)
{
    aids.delayTime -= dt;
    if (aids.delayTime > 0.0f)
        chassisBody.AddForce(Scaled(chassisBody.GetLinearVelocity(), -settings->DelayForce));
}
