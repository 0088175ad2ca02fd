#pragma once
// The engine's entity container. A scene holds receivers under 32-bit entity ids,
// tells them and its listeners when they join and leave, delivers messages to all
// entities that handle them, answers look-ups by id and by class, and owns its
// entities: it deletes them, and while it iterates it defers every deletion until
// the outermost iteration has ended. Main thread only.
//
// Ids are unique within a scene: an entity offered under an id that is taken is
// refused with a console line and stays with the caller, and leaving erases an id
// only together with the entity it holds. Ids from peers arrive here, so nothing a
// peer names can replace or orphan an entity.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krSceneEntityTable.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class krClassIndex;
class krSceneListener;

// The entity has joined: its owner scene and id are set. The byte means nothing.
KR_MESSAGE_CLASS(krSceneAdd, uint8_t)
// The entity is leaving and is still owned while it handles this. The byte is the
// removal flag of the caller; 1 asks for a quiet removal (the teardown passes 1).
KR_MESSAGE_CLASS(krSceneDel, uint8_t)

class krScene
{
public:
    krScene(const krScene&) = delete;
    krScene& operator=(const krScene&) = delete;
    // Tears down as Destroy does.
    virtual ~krScene();

    // Tears the scene down and deletes it: class indexes are dropped, every other
    // listener is reset and unregistered (so none keeps an entity), then every
    // entity hears krSceneDel with flag 1 and is deleted, in descending id order.
    virtual void Destroy();
    // 0 when no entity has the id, else the entity's HandlesMessage.
    virtual int32_t EntityHandlesMessage(int32_t entityId, int32_t messageId);
    // The id source of the concrete scene; AddEntity skips 0 and taken ids.
    virtual uint32_t NextId() = 0;
    // The next id of NextId that is neither 0 nor taken (queued additions
    // count); 0 when there is none.
    uint32_t FreeId();

    // Membership. An entity that is null, belongs to a scene already, or arrives
    // while the scene is torn down is refused; so is id 0 and an id that is taken.
    // The scene owns what it is handed: accepted, the pointer is emptied and the
    // scene alone ends the entity (Release, DeleteEntity, teardown); refused, it
    // stays in the caller's pointer, untouched.

    // The new id, 0 when refused.
    template <class T> int32_t AddEntity(std::unique_ptr<T>&& entity)
    {
        const uint32_t id = ChooseId(entity.get());
        if (id != 0) Place(Own(std::move(entity)), id);
        return int32_t(id);
    }
    // For entities that live on this machine alone (weapons, projectiles,
    // explosions): an id of the local range, which the counter peers keep in
    // step never reaches and which never raises it. The new id, 0 when refused.
    template <class T> int32_t AddLocalEntity(std::unique_ptr<T>&& entity)
    {
        const uint32_t id = ChooseLocalId(entity.get());
        if (id != 0) Place(Own(std::move(entity)), id);
        return int32_t(id);
    }
    // The local range: [kFirstLocalId, kEndLocalId).
    static constexpr uint32_t kFirstLocalId = 0x40000000u;
    static constexpr uint32_t kEndLocalId = 0x80000000u;
    static bool IsLocalId(uint32_t id) { return id >= kFirstLocalId && id < kEndLocalId; }
    // For ids fixed elsewhere (remote and networked objects); false when refused.
    template <class T> bool AddEntityWithId(std::unique_ptr<T>&& entity, int32_t id)
    {
        if (!AcceptsEntityWithId(entity.get(), id)) return false;
        Place(Own(std::move(entity)), uint32_t(id));
        return true;
    }
    // As AddEntityWithId, but sends no krSceneAdd and is never queued: for
    // entities read from a dump, which get SendSceneAdd once their fields are read.
    template <class T> bool LoadEntityWithId(std::unique_ptr<T>&& entity, int32_t id)
    {
        if (!AcceptsEntityWithId(entity.get(), id)) return false;
        Insert(Own(std::move(entity)), uint32_t(id), false);
        return true;
    }
    int32_t SendSceneAdd(krMessageReceiver* entity);

    // Borrowed entities belong to another object (a member of it, or one a test
    // keeps on its stack) and take part in the scene as any other, but the scene
    // never ends them: a deletion asked for detaches one (at the same point an
    // owned one would be deleted) and leaves it to its owner.
    int32_t AddBorrowedEntity(krMessageReceiver& entity);
    bool AddBorrowedEntityWithId(krMessageReceiver& entity, int32_t id);
    bool IsBorrowed(const krMessageReceiver* entity) const;

    // Takes the entity out without deleting it: krSceneDel, listeners, id map, then
    // owner cleared (a negative id becomes 0). 1 when the id map held it. An entity
    // that is not this scene's, already leaving or waiting for deletion is left alone.
    // An owned entity detached this way is the caller's from then on.
    int32_t DetachEntity(krMessageReceiver* entity, bool flag);
    krMessageReceiver* DetachEntityById(int32_t id, bool flag);
    // Detaches as DetachEntity does and hands the caller the scene's ownership:
    // null when nothing left or the entity is borrowed (then only detached).
    std::unique_ptr<krMessageReceiver> TakeEntity(krMessageReceiver* entity, bool flag);
    template <class T> std::unique_ptr<T> TakeEntity(T* entity, bool flag)
    {
        std::unique_ptr<krMessageReceiver> taken = TakeEntity(static_cast<krMessageReceiver*>(entity), flag);
        // The same object, seen through its own class again.
        return std::unique_ptr<T>(taken ? static_cast<T*>(taken.release()) : nullptr);
    }
    // Detaches and deletes; while the scene iterates the entity is detached at once
    // and deleted when the outermost iteration ends. Asking again meanwhile does
    // nothing. krMessageReceiver::Release comes here.
    void DeleteEntity(krMessageReceiver* entity, bool flag);
    void DeleteEntityById(int32_t id, bool flag);
    // Forgets an entity whose destructor runs while this scene still owns it.
    void RemoveEntity(krMessageReceiver* entity, int32_t ignored);

    // The forms that tolerate a null scene.
    static krMessageReceiver* GetEntity(const krScene* scene, int32_t id);
    static krMessageReceiver* DetachEntityById(krScene* scene, int32_t id, bool flag);
    static void DeleteEntityById(krScene* scene, int32_t id, bool flag);
    // Takes back an entity its creator keeps while the scene holds it under id;
    // null when the scene no longer does.
    template <class T>
    static std::unique_ptr<T> TakeKeptEntity(krScene* scene, T* entity, int32_t id, bool flag)
    {
        if (!scene || id == 0 || !entity || scene->GetEntity(id) != entity) return nullptr;
        return scene->TakeEntity(entity, flag);
    }

    // While set, additions are queued (the entity carries its id and owner but is
    // not announced) until FlushPendingAdds. A queued id counts as taken.
    void SetAddDeferral(bool defer) { addDeferral_ = defer; }
    // Inserts and announces the queued additions, also those queued meanwhile.
    void FlushPendingAdds();
    // Deletes the deferred deletions, last requested first, when not iterating.
    void FlushPendingDeletes();

    // An iteration over entities: deletions wait until the depth is back at 0,
    // where EndIteration flushes them.
    void BeginIteration() { ++iterationDepth_; }
    void EndIteration();
    int32_t GetIterationDepth() const { return iterationDepth_; }

    // Queries and delivery.
    krMessageReceiver* GetEntity(int32_t id) const
    {
        return id != 0 ? entities_.Find(uint32_t(id)) : nullptr;
    }
    int32_t GetEntityCount() const { return int32_t(entities_.Size()); }
    // An indexed class answers from its index (derived classes included); any other
    // only for entities of exactly that class, the first in id order.
    krMessageReceiver* FindEntityOfClass(int32_t classId) const;
    // Indexed: the vector's contents are replaced. Otherwise matches are appended.
    void FindAllEntitiesOfClass(std::vector<krMessageReceiver*>& out, int32_t classId) const;
    // The first entity, in id order, that implements the interface I: how a
    // rung finds an entity of a class above it. Walks every entity.
    template <class I> I* FindEntityWith() const
    {
        I* found = nullptr;
        entities_.ForEach(
            [&](const krSceneEntityTable::Entry& entry)
            {
                if (!found) found = dynamic_cast<I*>(entry.entity);
            });
        return found;
    }
    // The first entity, in id order, that handles the message; null when none.
    krMessageReceiver* FindEntityHandling(int32_t messageId) const;
    // Appends, in id order, every entity that handles the message; 0 appends all.
    void GetEntitiesHandling(std::vector<krMessageReceiver*>& out, int32_t messageId) const;
    // Delivers to every entity that handled the message when the broadcast began,
    // in id order; entities added meanwhile get nothing, entities deleted meanwhile
    // still get it. Returns the sum of the results.
    int32_t Broadcast(int32_t messageId, void* data, int32_t size, int32_t connection1, int32_t connection2);
    template <class M> int32_t Broadcast(typename M::Payload& payload)
    {
        return Broadcast(M::ClassId, &payload, int32_t(sizeof(payload)), 0, 0);
    }
    // Class statistics on the console.
    void EntityDump() const;

    // Listeners. The scene owns its class indexes, not the other listeners.
    // Registering moves a listener from the scene it belonged to; the scene's
    // entities are then replayed to it.
    void AddListener(krSceneListener* listener);
    void RemoveListener(krSceneListener* listener);
    void ReplayEntities(krSceneListener* listener);
    // Asking again for an indexed class changes nothing.
    void IndexClass(int32_t classId);

    // Ids keep counting: the next id is only ever raised.
    uint32_t GetNextId() const { return nextId_; }
    void RaiseNextId(uint32_t id);

    // The object that stands for the scene itself; not owned.
    krMessageReceiver* GetSceneReceiver() const { return sceneReceiver_; }
    void SetSceneReceiver(krMessageReceiver* receiver) { sceneReceiver_ = receiver; }

protected:
    // firstId: the first id NextId hands out (0 counts as 1).
    explicit krScene(uint32_t firstId);
    // The next id, then counts on; after 0xFFFFFFFF comes 1.
    uint32_t TakeNextId();

private:
    using EntityList = std::vector<krMessageReceiver*>;

    bool AcceptsEntity(const krMessageReceiver* entity) const;
    bool AcceptsId(const krMessageReceiver* entity, uint32_t id) const;
    bool AcceptsEntityWithId(const krMessageReceiver* entity, int32_t id) const;
    bool IsIdTaken(uint32_t id) const;
    // The id an accepted entity joins under; 0, with the reason on the console,
    // when it is refused.
    uint32_t ChooseId(const krMessageReceiver* entity);
    uint32_t ChooseLocalId(const krMessageReceiver* entity);
    krMessageReceiver* Own(std::unique_ptr<krMessageReceiver> entity);
    // Ends an entity that has left: through its owner record when the scene owns
    // it; a borrowed one is left to its owner.
    void EndEntity(krMessageReceiver* entity);
    void Place(krMessageReceiver* entity, uint32_t id);
    void Insert(krMessageReceiver* entity, uint32_t id, bool announce);
    bool IsMember(const krMessageReceiver* entity) const;
    bool IsLeaving(const krMessageReceiver* entity) const;
    bool IsPendingDelete(const krMessageReceiver* entity) const;
    bool MayLeave(const krMessageReceiver* entity) const;
    bool TakeOut(krMessageReceiver* entity, bool flag);
    bool DetachMember(krMessageReceiver* entity, bool flag);
    void NotifyListeners(void (krSceneListener::*notify)(krMessageReceiver*), krMessageReceiver* entity);
    bool EraseEntry(const krMessageReceiver* entity);
    void Disown(krMessageReceiver* entity);
    void Forget(const krMessageReceiver* entity);
    void UnindexClass(int32_t classId);
    // An entity a broadcast reaches, with the handler its class's table gave.
    struct BroadcastTarget
    {
        // Left unset, so sizing the list up front costs nothing.
        BroadcastTarget() {}
        BroadcastTarget(krMessageReceiver* entity, krMessageHandler handler)
            : entity(entity), handler(handler)
        {
        }
        krMessageReceiver* entity;
        krMessageHandler handler;
    };
    template <class Visit> void ForEachHandling(int32_t messageId, Visit&& visit) const;
    void Teardown();

    krSceneEntityTable entities_;
    // What the scene owns, members or not yet ended, by address; every other
    // entity in it is borrowed.
    std::unordered_map<const krMessageReceiver*, std::unique_ptr<krMessageReceiver>> owners_;
    std::vector<krSceneListener*> listeners_;
    EntityList pendingAdds_;
    EntityList pendingDeletes_;
    // The same entities, asked on every leave: a teardown queues all of a scene's.
    std::unordered_set<const krMessageReceiver*> pendingDeleteSet_;
    std::map<int32_t, std::unique_ptr<krClassIndex>> classIndexes_;
    int32_t iterationDepth_ = 0;
    bool addDeferral_ = false;
    uint32_t nextId_;
    uint32_t nextLocalId_ = kFirstLocalId;
    krMessageReceiver* sceneReceiver_ = nullptr;

    // Entities in the middle of leaving, innermost last; an entry becomes null when
    // its entity is destroyed outright meanwhile.
    EntityList leaving_;
    // The target lists of broadcasts, one per nesting level, kept for the next
    // broadcast at that level; entries of running ones likewise become null.
    std::deque<std::vector<BroadcastTarget>> broadcastTargets_;
    size_t broadcastDepth_ = 0;
    bool tearingDown_ = false;
};
