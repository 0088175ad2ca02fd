#pragma once
// Stand-in for the emitter kind of child effects until
// it is built: the kinds' table names it, and it spawns nothing.
// Delete when krEffectEmitter lands.
#include "game/fx/particles/krEntityEmitterKind.h"

class krEffectEmitter : public krEntityEmitterKind
{
};
