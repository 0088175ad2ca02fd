#pragma once
// The pedestrian net exists as a class name only: no level makes one, so a
// scene asked for its first krPedNet finds none.
#include "engine/core/base/krClass.h"

struct krPedNet
{
    KR_CLASS_IDENTITY(krPedNet)
};
