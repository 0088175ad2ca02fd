/*
 * Keeps an ambient sound's name and leaves the emitter silent, with a console line, when
 * krIsSafeAmbientName rejects that name.
 */
#include "game/world/level/krLevelObjectStandIn.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/world/level/krLevelRules.h"

void krAmbientSound::Load(const krString& ambientName)
{
    name = ambientName;
    silent = !krIsSafeAmbientName(ambientName);
    if (silent) krConsoleHub::Printf("Ambient sound %ls: not a sound name, left silent", ambientName);
}
