/*
 * Reads the base parameters, then the integer "Type" parameter, which defaults to 0.
 */
#include "game/world/objects/krWorldObjectKindsStandIn.h"

#include "engine/core/config/krPropertyTable.h"

void krTypedWorldObject::ReadParameters(const krPropertyTable& properties)
{
    krWorldObject::ReadParameters(properties);
    type = properties.Get(u"Type").GetInt(0);
}
