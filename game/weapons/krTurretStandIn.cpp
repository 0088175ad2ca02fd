#include "game/weapons/krTurretStandIn.h"

void krTurret::ReadDefinition(krSubMesh*, const krPropertyTable&) {}
