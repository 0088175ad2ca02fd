#pragma once
// A whole effect thrown by an effect emitter, flying like a particle: each
// world step it tells its components where it was, falls under its gravity
// (the velocity changes before the position), turns about its roll axis in
// world terms, times its components and counts its life down; when the life
// is used up it releases itself. As for any effect its components are timed on
// krPostUpdate as well, so they are timed twice per step.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/fx/core/krEffectSystem.h"

class krEmitterEffect : public krEffectSystem
{
    KR_CLASS(krEmitterEffect, krEffectSystem)
public:
    static void DeclareMessages(krMessageDeclarer<krEmitterEffect>& messages)
    {
        messages.Handle<krUpdate, &krEmitterEffect::OnUpdate>();
    }

    // The effect of that file, auto-releasing, in no scene yet.
    krEmitterEffect(krRunningGame& game, const krString& path);

    // Only in a scene; every release inside it waits until it has ended, and
    // an effect that released itself while timing its components does not
    // release again.
    virtual void OnUpdate(const krUpdateData& step);

    // The placement the components hear: the orientation and position as a
    // transform, then the velocities.
    krUpdateOrientationData Placement() const;

    // A unit vector (w 0).
    krVertex rollAxis;
    // Radians per second.
    float rollSpeed = 0.0f;
    // Seconds left; NaN counts as used up.
    float lifetime = 0.0f;
    krVertex position;
    krVertex flightVelocity;
    // Handed to the components; the effect's own turn is the roll.
    krVertex flightAngularVelocity;
    krVertex gravity;
    krQuaternion orientation;
};
