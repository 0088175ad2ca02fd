#pragma once
// Stand-in for the renderer of the cars' decal shadows until the decals are
// built: one entity per scene that draws nothing. Delete when krDecalCarShadow
// lands.
#include "engine/core/base/krClass.h"

class krRunningGame;

class krDecalCarShadow : public krMessageReceiver
{
    KR_CLASS(krDecalCarShadow, krMessageReceiver)
public:
    explicit krDecalCarShadow(krRunningGame* session) : session(session) {}

    // The game whose cars it would shade; not owned.
    krRunningGame* const session;
};
