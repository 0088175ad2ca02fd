/*
 * Returns the class ids of the seven classes the world's scene indexes. The vector is built anew
 * on every call.
 */
#include "game/root/layer/krWorldIndexedClasses.h"

#include "game/car/krNewCar.h"
#include "game/fx/decals/krCarShadow.h"
#include "game/fx/decals/krDecalCarShadow.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/hud/krHUDMap.h"
#include "game/modes/krFinish.h"

std::vector<int32_t> WorldIndexedClasses()
{
    return {krNewLighting::ClassId, krCarShadow::ClassId,      krProjectedCarShadow::ClassId,
            krNewCar::ClassId,      krDecalCarShadow::ClassId, krHUDMap::ClassId,
            krFinish::ClassId};
}
