/*
 * Compiling visibility data does nothing; the scene and flag are ignored.
 */
#include "game/world/krVisCompile.h"

void CompileVisData(krRacingScene&, bool) {}
