#include "engine/core/scene/krSceneClassIndex.h"

#include "engine/core/base/krMessageReceiver.h"

void krClassIndex::OnEntityAdded(krMessageReceiver* entity)
{
    if (entity->IsKindOf(classId_)) entities_.push_back(entity);
}

// Only entities of the class are listed, so leaving is a search by address; that
// also serves an entity that can no longer answer IsKindOf.
void krClassIndex::OnEntityDetached(krMessageReceiver* entity)
{
    EraseEntity(entities_, entity);
}

void krClassIndex::OnEntityRemoved(krMessageReceiver* entity)
{
    EraseEntity(entities_, entity);
}
