#pragma once
// The entities of a scene that are of one class or derive from it, in order of
// arrival. The scene makes one per indexed class and answers its class look-ups
// from it.
#include "engine/core/scene/krSceneListener.h"

#include <cstdint>
#include <vector>

class krClassIndex : public krSceneListener
{
public:
    explicit krClassIndex(int32_t classId) : classId_(classId) {}

    void OnEntityAdded(krMessageReceiver* entity) override;
    void OnEntityDetached(krMessageReceiver* entity) override;
    void OnEntityRemoved(krMessageReceiver* entity) override;

    int32_t GetClassId() const { return classId_; }
    // Null when the index is empty.
    krMessageReceiver* First() const { return entities_.empty() ? nullptr : entities_.front(); }
    // Replaces the vector's contents.
    void CopyTo(std::vector<krMessageReceiver*>& out) const { out = entities_; }

private:
    const int32_t classId_;
    std::vector<krMessageReceiver*> entities_;
};
