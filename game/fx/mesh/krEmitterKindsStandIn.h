#pragma once
// Stand-in for the emitter kinds of decals and child effects until
// they are built: the kinds' table names them, and they spawn nothing.
// Delete when krDecalEmitter and krEffectEmitter land.
#include "game/fx/particles/krEntityEmitterKind.h"

class krDecalEmitter : public krEntityEmitterKind
{
};

class krEffectEmitter : public krEntityEmitterKind
{
};
