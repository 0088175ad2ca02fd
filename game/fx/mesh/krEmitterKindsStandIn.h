#pragma once
// Stand-in for the emitter kinds of sparks, decals and child effects until
// they are built: the kinds' table names them, and they spawn nothing.
// Delete when krSparkEmitter, krDecalEmitter and krEffectEmitter land.
#include "game/fx/mesh/krEntityEmitterKind.h"

class krSparkEmitter : public krEntityEmitterKind
{
};

class krDecalEmitter : public krEntityEmitterKind
{
};

class krEffectEmitter : public krEntityEmitterKind
{
};
