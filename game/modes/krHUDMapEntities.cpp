#include "game/modes/krHUDMapEntities.h"

#include "engine/core/scene/krScene.h"

#include <algorithm>

void krHUDMapEntities::AddOnce(int32_t id)
{
    if (!Holds(id)) shownIds_.push_back(id);
}

void krHUDMapEntities::RemoveFirst(int32_t id)
{
    const auto found = std::find(shownIds_.begin(), shownIds_.end(), id);
    if (found != shownIds_.end()) shownIds_.erase(found);
}

bool krHUDMapEntities::Holds(int32_t id) const
{
    return std::find(shownIds_.begin(), shownIds_.end(), id) != shownIds_.end();
}

krHUDMapEntities* krHUDMapEntities::Find(krScene* scene)
{
    return scene ? scene->FindEntityWith<krHUDMapEntities>() : nullptr;
}
