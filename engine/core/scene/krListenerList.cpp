/*
 * Keeps members_ as the entities that handle a listed id, updated by the scene's add, detach and
 * remove calls, while Send walks it through a per-send index that RemoveMember adjusts.
 */
#include "engine/core/scene/krListenerList.h"

#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/scene/krScene.h"

void krListenerList::AddMessageId(int32_t messageId)
{
    messageIds_.push_back(messageId);
    // Membership depends on the ids, so the scene resets the list and offers each entity again.
    if (krScene* scene = GetScene()) scene->ReplayEntities(this);
}

bool krListenerList::HandlesAnyId(krMessageReceiver* entity) const
{
    for (const int32_t messageId : messageIds_)
        if (entity->HandlesMessage(messageId)) return true;
    return false;
}

void krListenerList::OnEntityAdded(krMessageReceiver* entity)
{
    if (HandlesAnyId(entity)) members_.push_back(entity);
}

void krListenerList::OnEntityDetached(krMessageReceiver* entity)
{
    if (HandlesAnyId(entity)) RemoveMember(entity);
}

void krListenerList::OnEntityRemoved(krMessageReceiver* entity)
{
    RemoveMember(entity);
}

void krListenerList::Reset()
{
    members_.clear();
}

void krListenerList::RemoveMember(const krMessageReceiver* entity)
{
    const int32_t position = EraseEntity(members_, entity);
    if (position < 0) return;
    // Members behind the removed one moved down by one; every running send follows.
    for (int32_t& index : sendIndices_)
        if (index >= position) --index;
}

int32_t krListenerList::Send(int32_t messageId, void* data, int32_t size, int32_t connection1,
                             int32_t connection2)
{
    krScene* deferring = deferDeletes_ ? GetScene() : nullptr;
    if (deferring) deferring->BeginIteration();

    int32_t sum = 0;
    // Used by slot, not held by reference, since a nested send may grow the vector and move it.
    sendIndices_.push_back(0);
    const size_t slot = sendIndices_.size() - 1;
    while (sendIndices_[slot] < int32_t(members_.size()))
    {
        sum += members_[size_t(sendIndices_[slot])]->HandleMessage(messageId, data, size, connection1,
                                                                   connection2);
        ++sendIndices_[slot];
    }
    sendIndices_.pop_back();

    if (deferring) deferring->EndIteration();
    return sum;
}
