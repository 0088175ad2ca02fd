#pragma once
// Stand-ins for the environment effects until they are built: entities that
// draw nothing. Delete when the environment rendering lands.
#include "engine/core/base/krClass.h"

class krRain : public krMessageReceiver
{
    KR_CLASS(krRain, krMessageReceiver)
};

class krLensDrops : public krMessageReceiver
{
    KR_CLASS(krLensDrops, krMessageReceiver)
};
