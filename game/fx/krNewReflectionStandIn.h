#pragma once
// Stand-in for the reflection renderer until the environment renderers are
// built: an entity that handles nothing and draws no reflection, so it never
// sets ReflectionPassActive (game/world/objects/krReflectionPass.h), which the
// renderer raises while it draws one. Delete when krNewReflection lands.
#include "engine/core/base/krClass.h"

class krGameLayer;
class krShaderParams;

class krNewReflection : public krMessageReceiver
{
    KR_CLASS(krNewReflection, krMessageReceiver)
public:
    krNewReflection(krGameLayer*, krShaderParams*) {}
};
