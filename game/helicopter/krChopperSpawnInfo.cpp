/*
 * Looks up the type's definition, building the list on first use.
 */
#include "game/helicopter/krChopperSpawnInfo.h"

#include "game/helicopter/krChopperDefinition.h"

void krChopperSpawnInfo::Preview() const
{
    (void)FindChopperDefinition(type);
}
