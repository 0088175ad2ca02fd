#pragma once
// Stand-in for the reflection renderer until the environment renderers are
// built: an entity that handles nothing. Delete when krNewReflection lands.
#include "engine/core/base/krClass.h"

class krGameLayer;
class krShaderParams;

class krNewReflection : public krMessageReceiver
{
    KR_CLASS(krNewReflection, krMessageReceiver)
public:
    krNewReflection(krGameLayer*, krShaderParams*) {}
};
