/*
 * A destroyed listener unregisters from its scene; its own delivery answers 0; subclasses get a
 * helper that erases an entity and reports its former position.
 */
#include "engine/core/scene/krSceneListener.h"

#include "engine/core/scene/krScene.h"

#include <algorithm>

krSceneListener::~krSceneListener()
{
    if (scene_) scene_->RemoveListener(this);
}

int32_t krSceneListener::Send(int32_t, void*, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t krSceneListener::EraseEntity(std::vector<krMessageReceiver*>& entities,
                                     const krMessageReceiver* entity)
{
    const auto found = std::find(entities.begin(), entities.end(), entity);
    if (found == entities.end()) return -1;
    // Taken before erase, which invalidates found: erasing the third of five entries returns 2.
    const auto position = int32_t(found - entities.begin());
    entities.erase(found);
    return position;
}
