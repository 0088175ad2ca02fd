/*
 * Keeps an ordered id list with a matching set, so lookups and duplicate checks don't scan the
 * vector.
 */
#include "game/modes/krHUDMapEntities.h"

#include "engine/core/scene/krScene.h"

#include <algorithm>

void krHUDMapEntities::AddOnce(int32_t id)
{
    // insert reports whether the id was new, so the vector never gets a duplicate.
    if (shown_.insert(id).second) shownIds_.push_back(id);
}

void krHUDMapEntities::RemoveFirst(int32_t id)
{
    if (shown_.erase(id) == 0) return;
    // The set and the vector change together, so an id the set held is always found here.
    shownIds_.erase(std::find(shownIds_.begin(), shownIds_.end(), id));
}

bool krHUDMapEntities::Holds(int32_t id) const
{
    return shown_.count(id) != 0;
}

krHUDMapEntities* krHUDMapEntities::Find(krScene* scene)
{
    return scene ? scene->FindEntityWith<krHUDMapEntities>() : nullptr;
}
