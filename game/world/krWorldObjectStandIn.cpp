/*
 * Gives krWorldObjectBase default construction and destruction. Typed objects read the base
 * parameters and then their integer "Type", with 0 as the fallback.
 */
#include "game/world/krWorldObjectStandIn.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/physics/geometry/krTriMeshGeometry.h"

krWorldObjectBase::krWorldObjectBase() = default;
krWorldObjectBase::~krWorldObjectBase() = default;

void krTypedWorldObject::ReadParameters(const krPropertyTable& properties)
{
    krWorldObject::ReadParameters(properties);
    type = properties.Get(u"Type").GetInt(0);
}
