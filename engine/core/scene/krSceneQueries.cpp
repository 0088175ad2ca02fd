#include "engine/core/scene/krScene.h"
#include "engine/core/scene/krSceneClassIndex.h"

krMessageReceiver* krScene::GetEntity(int32_t id) const
{
    if (id == 0) return nullptr;
    const auto found = entities_.find(uint32_t(id));
    return found == entities_.end() ? nullptr : found->second;
}

krMessageReceiver* krScene::GetEntity(const krScene* scene, int32_t id)
{
    return scene ? scene->GetEntity(id) : nullptr;
}

int32_t krScene::EntityHandlesMessage(int32_t entityId, int32_t messageId)
{
    krMessageReceiver* entity = GetEntity(entityId);
    return entity ? entity->HandlesMessage(messageId) : 0;
}

krMessageReceiver* krScene::FindEntityOfClass(int32_t classId) const
{
    if (const auto index = classIndexes_.find(classId); index != classIndexes_.end())
        return index->second->First();
    for (const auto& [id, entity] : entities_)
        if (entity->GetClassId() == classId) return entity;
    return nullptr;
}

void krScene::FindAllEntitiesOfClass(std::vector<krMessageReceiver*>& out, int32_t classId) const
{
    if (const auto index = classIndexes_.find(classId); index != classIndexes_.end())
    {
        index->second->CopyTo(out);
        return;
    }
    for (const auto& [id, entity] : entities_)
        if (entity->GetClassId() == classId) out.push_back(entity);
}

void krScene::AppendHandling(EntityList& out, int32_t messageId) const
{
    for (const auto& [id, entity] : entities_)
        if (entity->HandlesMessage(messageId)) out.push_back(entity);
}

void krScene::GetEntitiesHandling(std::vector<krMessageReceiver*>& out, int32_t messageId) const
{
    if (messageId != 0)
    {
        AppendHandling(out, messageId);
        return;
    }
    for (const auto& [id, entity] : entities_)
        out.push_back(entity);
}

int32_t krScene::Broadcast(int32_t messageId, void* data, int32_t size, int32_t connection1,
                           int32_t connection2)
{
    BeginIteration();
    EntityList targets;
    AppendHandling(targets, messageId);
    // Listed so that a target destroyed outright meanwhile is skipped, not called.
    broadcastTargets_.push_back(&targets);
    int32_t sum = 0;
    for (size_t i = 0; i < targets.size(); ++i)
        if (krMessageReceiver* target = targets[i])
            sum += target->HandleMessage(messageId, data, size, connection1, connection2);
    broadcastTargets_.pop_back();
    EndIteration();
    return sum;
}
