/*
 * Builds a thrown effect from its file and moves it once per krUpdate. OnUpdate wraps the whole
 * step in the scene's iteration, so a release during the step takes effect only at EndIteration.
 * After that call the object may already be gone.
 */
#include "game/fx/mesh/krEmitterEffect.h"

#include "engine/core/math/krMatrix.h"
#include "game/fx/mesh/krThrownSpin.h"

krEmitterEffect::krEmitterEffect(krRunningGame& game, const krString& path) : krEffectSystem(game, Empty{})
{
    SetName(path);
    Load(true);
}

krUpdateOrientationData krEmitterEffect::Placement() const
{
    return {krMatrix34::FromRotation(orientation.ToMatrix(), position), flightVelocity,
            flightAngularVelocity};
}

void krEmitterEffect::OnUpdate(const krUpdateData& step)
{
    krScene* scene = GetOwnerScene();
    if (!scene) return;
    scene->BeginIteration();
    const int32_t id = GetEntityId();

    krUpdateOrientationData placement = Placement();
    krSendMessage<krUpdateOrientation>(*this, placement);
    // Velocity takes gravity before the position moves: with gravity -10, a dt of 0.1 and a
    // velocity of 0, the velocity becomes -1 and the position moves -0.1 in the same step.
    const float dt = step.stepTime;
    flightVelocity = {flightVelocity.x + gravity.x * dt, flightVelocity.y + gravity.y * dt,
                      flightVelocity.z + gravity.z * dt, flightVelocity.w};
    position = {position.x + flightVelocity.x * dt, position.y + flightVelocity.y * dt,
                position.z + flightVelocity.z * dt, position.w};
    orientation = TurnAbout(rollAxis, dt * rollSpeed) * orientation;
    krEffectSystem::OnPostUpdate(step);

    // A release while timing its components took it out of the scene's ids.
    const bool released = scene->GetEntity(id) != this;
    lifetime -= dt;
    // A lifetime of zero, below zero, or NaN fails the test and releases the effect.
    if (!released && !(lifetime > 0.0f)) Release(false);
    // The deferred deletion, its own included, happens here: nothing after it.
    scene->EndIteration();
}
