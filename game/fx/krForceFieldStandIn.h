#pragma once
// Stand-in for the force field until the mesh effects are built: the effect
// component that pushes bodies around it, here only its class, which a car's damage
// rules tell apart from what it crashes into. Delete when krForceField lands.
#include "engine/core/base/krClass.h"

class krForceField : public krMessageReceiver
{
    KR_CLASS(krForceField, krMessageReceiver)
};
