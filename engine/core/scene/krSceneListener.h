#pragma once
// An observer of one scene's entities. The scene tells every registered listener
// when an entity joins, leaves, or is destroyed while still a member, and can
// replay all its entities to a listener.
#include <cstdint>
#include <vector>

class krMessageReceiver;
class krScene;

class krSceneListener
{
public:
    krSceneListener() = default;
    krSceneListener(const krSceneListener&) = delete;
    krSceneListener& operator=(const krSceneListener&) = delete;
    // Still registered: the scene forgets the listener first.
    virtual ~krSceneListener();

    // After the entity joined, before it hears krSceneAdd; and for every entity, in
    // id order, when the scene replays its entities.
    virtual void OnEntityAdded(krMessageReceiver* entity) = 0;
    // After the entity heard krSceneDel, before it leaves the id map.
    virtual void OnEntityDetached(krMessageReceiver* entity) = 0;
    // From the base destructor of an entity destroyed while still a member: only
    // its address may be used, its own operations are gone.
    virtual void OnEntityRemoved(krMessageReceiver* entity) = 0;
    // Forget every entity: the first step of a replay, and the scene's teardown.
    virtual void Reset() {}
    // The listener's own delivery; the scene never calls it.
    virtual int32_t Send(int32_t messageId, void* data, int32_t size, int32_t connection1,
                         int32_t connection2);

    // The scene the listener is registered with, or null.
    krScene* GetScene() const { return scene_; }

protected:
    // Erases the first occurrence; its former position, or -1 when it was not there.
    static int32_t EraseEntity(std::vector<krMessageReceiver*>& entities, const krMessageReceiver* entity);

private:
    friend class krScene;
    krScene* scene_ = nullptr;
};
