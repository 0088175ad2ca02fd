/*
 * Looks up the scene's traffic car query; a null scene gives null.
 */
#include "game/car/race/krTrafficCarQuery.h"

#include "engine/core/scene/krScene.h"

const krTrafficCarQuery* krTrafficCarQuery::Find(const krScene* scene)
{
    return scene ? scene->FindEntityWith<const krTrafficCarQuery>() : nullptr;
}
