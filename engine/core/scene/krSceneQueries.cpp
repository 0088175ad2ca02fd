#include "engine/core/base/krMessageMap.h"
#include "engine/core/scene/krScene.h"
#include "engine/core/scene/krSceneClassIndex.h"

krMessageReceiver* krScene::GetEntity(int32_t id) const
{
    if (id == 0) return nullptr;
    return entities_.Find(uint32_t(id));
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
    krMessageReceiver* found = nullptr;
    entities_.ForEach(
        [&](const krSceneEntityTable::Entry& entry)
        {
            if (!found && entry.entity->GetClassId() == classId) found = entry.entity;
        });
    return found;
}

void krScene::FindAllEntitiesOfClass(std::vector<krMessageReceiver*>& out, int32_t classId) const
{
    if (const auto index = classIndexes_.find(classId); index != classIndexes_.end())
    {
        index->second->CopyTo(out);
        return;
    }
    entities_.ForEach(
        [&](const krSceneEntityTable::Entry& entry)
        {
            if (entry.entity->GetClassId() == classId) out.push_back(entry.entity);
        });
}

void krScene::AppendHandling(EntityList& out, int32_t messageId) const
{
    // The class's table answers as the entity's HandlesMessage would.
    entities_.ForEach(
        [&](const krSceneEntityTable::Entry& entry)
        {
            if (entry.messages->Find(messageId)) out.push_back(entry.entity);
        });
}

void krScene::GetEntitiesHandling(std::vector<krMessageReceiver*>& out, int32_t messageId) const
{
    if (messageId != 0)
    {
        AppendHandling(out, messageId);
        return;
    }
    entities_.ForEach([&](const krSceneEntityTable::Entry& entry) { out.push_back(entry.entity); });
}

int32_t krScene::Broadcast(int32_t messageId, void* data, int32_t size, int32_t connection1,
                           int32_t connection2)
{
    BeginIteration();
    // Each nesting level keeps its list, so a broadcast in the steady state
    // allocates nothing. The list is kept where a target destroyed outright
    // meanwhile is cleared, so it is skipped, not called.
    if (broadcastDepth_ == broadcastTargets_.size()) broadcastTargets_.emplace_back();
    EntityList& targets = broadcastTargets_[broadcastDepth_++];
    targets.clear();
    AppendHandling(targets, messageId);
    int32_t sum = 0;
    for (size_t i = 0; i < targets.size(); ++i)
        if (krMessageReceiver* target = targets[i])
            sum += target->HandleMessage(messageId, data, size, connection1, connection2);
    targets.clear();
    --broadcastDepth_;
    EndIteration();
    return sum;
}
