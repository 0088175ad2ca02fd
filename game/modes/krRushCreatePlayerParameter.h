#pragma once
// A class name of the rush mode's player creation that exists only as a name:
// a player's parameter with a name and an id. Nothing makes objects of it.
#include "engine/core/base/krClass.h"

struct krRushCreatePlayerParameter
{
    KR_CLASS_IDENTITY(krRushCreatePlayerParameter)
};
