#include "engine/core/base/krAssert.h"
#include "engine/core/base/krMessageMap.h"
#include "engine/core/scene/krScene.h"
#include "engine/core/scene/krSceneClassIndex.h"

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

// Every entity whose class's table has a handler for the message (as its
// HandlesMessage would say), with that handler. Entities of one class tend to
// come together, so the table is asked again only when the class changes.
template <class Visit> void krScene::ForEachHandling(int32_t messageId, Visit&& visit) const
{
    const krMessageMap* messages = nullptr;
    krMessageHandler handler = nullptr;
    entities_.ForEach(
        [&](const krSceneEntityTable::Entry& entry)
        {
            if (entry.messages != messages)
            {
                messages = entry.messages;
                handler = messages->Find(messageId);
            }
            if (handler) visit(entry.entity, handler);
        });
}

krMessageReceiver* krScene::FindEntityHandling(int32_t messageId) const
{
    krMessageReceiver* found = nullptr;
    ForEachHandling(messageId,
                    [&](krMessageReceiver* entity, krMessageHandler)
                    {
                        if (!found) found = entity;
                    });
    return found;
}

void krScene::GetEntitiesHandling(std::vector<krMessageReceiver*>& out, int32_t messageId) const
{
    if (messageId != 0)
    {
        ForEachHandling(messageId,
                        [&](krMessageReceiver* entity, krMessageHandler) { out.push_back(entity); });
        return;
    }
    entities_.ForEach([&](const krSceneEntityTable::Entry& entry) { out.push_back(entry.entity); });
}

int32_t krScene::Broadcast(int32_t messageId, void* data, int32_t size, int32_t connection1,
                           int32_t connection2)
{
    KR_ASSERT_MAIN_THREAD();
    BeginIteration();
    // Each nesting level keeps its list, so a broadcast in the steady state
    // allocates nothing. The list is kept where a target destroyed outright
    // meanwhile is cleared, so it is skipped, not called.
    if (broadcastDepth_ == broadcastTargets_.size()) broadcastTargets_.emplace_back();
    std::vector<BroadcastTarget>& targets = broadcastTargets_[broadcastDepth_++];
    targets.resize(entities_.Size());
    BroadcastTarget* next = targets.data();
    ForEachHandling(messageId,
                    [&](krMessageReceiver* entity, krMessageHandler handler) {
                        *next++ = {entity, handler};
                    });
    targets.resize(size_t(next - targets.data()));
    // The handler found is the one the entity's HandleMessage would run. Handlers
    // never resize this level's list (only clear its entries).
    int32_t sum = 0;
    const BroadcastTarget* const first = targets.data();
    for (size_t i = 0, count = targets.size(); i < count; ++i)
        if (krMessageReceiver* target = first[i].entity)
            sum += first[i].handler(target, messageId, data, size, connection1, connection2);
    targets.clear();
    --broadcastDepth_;
    EndIteration();
    return sum;
}
