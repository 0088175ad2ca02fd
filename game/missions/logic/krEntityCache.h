#pragma once
// Collects entities: each firing (while enabled) asks the node that fired it
// for its targets, keeps them, and fires its links with its own id, so that the
// nodes behind it act on everything gathered so far. It answers target
// questions with the whole collection; a reset empties it. Not saved. A cache
// that fires itself would double its collection on every round, so it keeps
// at most kMaxEntities and says once when it is full.
#include "game/base/messages/krEntityMessages.h"
#include "game/missions/krTrigger.h"

#include <vector>

class krEntityCache : public krTrigger
{
    KR_CLASS(krEntityCache, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krEntityCache>& messages);

    virtual void GetTriggerTarget(krTriggerTargets& request);
    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);
    // Removes the first occurrence.
    virtual void OnRemoveEntity(int32_t entityId);

    static constexpr size_t kMaxEntities = 65536;

    // Duplicates kept, in the order collected.
    std::vector<int32_t> entities;

private:
    // Appends what the instigator stands for, as far as there is room.
    void Collect(int32_t instigator);

    // Said once until the next reset.
    bool reportedFull_ = false;

    void OnRemove(const krEntityIdData& removed);
};
