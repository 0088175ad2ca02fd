/*
 * Takes scene entities as cars through the class id check, so null or an entity of another kind
 * gives null; the const form reuses the other one.
 */
#include "game/car/krCarLookup.h"

#include "engine/core/scene/krScene.h"
#include "game/car/krNewCar.h"

krNewCar* AsNewCar(krMessageReceiver* entity)
{
    return entity && entity->IsKindOf(krNewCar::ClassId) ? static_cast<krNewCar*>(entity) : nullptr;
}

const krNewCar* AsNewCar(const krMessageReceiver* entity)
{
    return AsNewCar(const_cast<krMessageReceiver*>(entity));
}

krNewCar* FindCar(const krScene* scene, int32_t id)
{
    return AsNewCar(krScene::GetEntity(scene, id));
}
