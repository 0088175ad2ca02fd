#include "engine/core/scene/krScene.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krSceneClassIndex.h"
#include "engine/core/scene/krSceneListener.h"

#include <algorithm>

namespace
{
bool Contains(const std::vector<krMessageReceiver*>& list, const krMessageReceiver* entity)
{
    return std::find(list.begin(), list.end(), entity) != list.end();
}

bool EraseFrom(std::vector<krMessageReceiver*>& list, const krMessageReceiver* entity)
{
    const auto found = std::find(list.begin(), list.end(), entity);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

void ClearIn(std::vector<krMessageReceiver*>& list, const krMessageReceiver* entity)
{
    std::replace(list.begin(), list.end(), const_cast<krMessageReceiver*>(entity),
                 static_cast<krMessageReceiver*>(nullptr));
}

template <class Target> void ClearIn(std::vector<Target>& targets, const krMessageReceiver* entity)
{
    for (Target& target : targets)
        if (target.entity == entity) target.entity = nullptr;
}
} // namespace

krScene::krScene(uint32_t firstId) : nextId_(firstId == 0 ? 1 : firstId) {}

krScene::~krScene()
{
    Teardown();
    // Only an entity still leaving up the stack (the scene was ended from its
    // krSceneDel) is left; its handler still runs on it, so it is let go.
    for (auto& [entity, owner] : owners_)
    {
        owner->SetOwnerScene(nullptr);
        (void)owner.release();
    }
}

void krScene::Destroy()
{
    Teardown();
    delete this;
}

uint32_t krScene::TakeNextId()
{
    const uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    return id;
}

void krScene::RaiseNextId(uint32_t id)
{
    if (id > nextId_) nextId_ = id;
}

// ---- joining ----

bool krScene::AcceptsEntity(const krMessageReceiver* entity) const
{
    if (!entity) return false;
    if (tearingDown_)
    {
        krConsoleHub::Printf("krScene: %ls not added, the scene is being torn down", entity->GetClassName());
        return false;
    }
    if (entity->GetOwnerScene())
    {
        krConsoleHub::Printf("krScene: %ls (id %d) not added, it belongs to a scene", entity->GetClassName(),
                             entity->GetEntityId());
        return false;
    }
    return true;
}

bool krScene::AcceptsId(const krMessageReceiver* entity, uint32_t id) const
{
    if (id == 0)
    {
        krConsoleHub::Printf("krScene: %ls not added under entity id 0", entity->GetClassName());
        return false;
    }
    if (IsIdTaken(id))
    {
        krConsoleHub::Printf("krScene: %ls not added, entity id %d is taken", entity->GetClassName(),
                             int32_t(id));
        return false;
    }
    return true;
}

bool krScene::IsIdTaken(uint32_t id) const
{
    if (entities_.Find(id)) return true;
    return std::any_of(pendingAdds_.begin(), pendingAdds_.end(),
                       [id](const krMessageReceiver* queued)
                       { return uint32_t(queued->GetEntityId()) == id; });
}

uint32_t krScene::FreeId()
{
    // Among this many different ids at least one is neither 0 nor taken.
    const size_t attempts = entities_.Size() + pendingAdds_.size() + 2;
    for (size_t i = 0; i < attempts; ++i)
    {
        const uint32_t id = NextId();
        if (id != 0 && !IsIdTaken(id)) return id;
    }
    return 0;
}

uint32_t krScene::ChooseId(const krMessageReceiver* entity)
{
    if (!AcceptsEntity(entity)) return 0;
    const uint32_t id = FreeId();
    if (id == 0) krConsoleHub::Printf("krScene: %ls not added, no free entity id", entity->GetClassName());
    return id;
}

uint32_t krScene::ChooseLocalId(const krMessageReceiver* entity)
{
    if (!AcceptsEntity(entity)) return 0;
    // Among this many different ids at least one is free.
    const size_t attempts = entities_.Size() + pendingAdds_.size() + 1;
    for (size_t i = 0; i < attempts; ++i)
    {
        const uint32_t id = nextLocalId_;
        nextLocalId_ = id + 1 == kEndLocalId ? kFirstLocalId : id + 1;
        if (!IsIdTaken(id)) return id;
    }
    krConsoleHub::Printf("krScene: %ls not added, no free entity id", entity->GetClassName());
    return 0;
}

bool krScene::AcceptsEntityWithId(const krMessageReceiver* entity, int32_t id) const
{
    return AcceptsEntity(entity) && AcceptsId(entity, uint32_t(id));
}

krMessageReceiver* krScene::Own(std::unique_ptr<krMessageReceiver> entity)
{
    krMessageReceiver* held = entity.get();
    owners_.emplace(held, std::move(entity));
    return held;
}

bool krScene::IsBorrowed(const krMessageReceiver* entity) const
{
    return entity && entity->GetOwnerScene() == this && !owners_.count(entity);
}

int32_t krScene::AddBorrowedEntity(krMessageReceiver& entity)
{
    const uint32_t id = ChooseId(&entity);
    if (id != 0) Place(&entity, id);
    return int32_t(id);
}

bool krScene::AddBorrowedEntityWithId(krMessageReceiver& entity, int32_t id)
{
    if (!AcceptsEntityWithId(&entity, id)) return false;
    Place(&entity, uint32_t(id));
    return true;
}

void krScene::Place(krMessageReceiver* entity, uint32_t id)
{
    // A scene's entities and listeners are the main thread's; workers queue their work for it.
    KR_ASSERT_MAIN_THREAD();
    if (addDeferral_)
    {
        entity->SetOwnerScene(this);
        entity->SetEntityId(int32_t(id));
        pendingAdds_.push_back(entity);
        return;
    }
    Insert(entity, id, true);
}

void krScene::Insert(krMessageReceiver* entity, uint32_t id, bool announce)
{
    if (id != UINT32_MAX && !IsLocalId(id)) RaiseNextId(id + 1);
    entity->SetOwnerScene(this);
    entity->SetEntityId(int32_t(id));
    entities_.Insert(id, entity);
    NotifyListeners(&krSceneListener::OnEntityAdded, entity);
    if (announce) SendSceneAdd(entity);
}

int32_t krScene::SendSceneAdd(krMessageReceiver* entity)
{
    uint8_t unused = 0;
    return entity->HandleMessage(krSceneAdd::ClassId, &unused, 1, 0, 0);
}

void krScene::FlushPendingAdds()
{
    // One at a time from the live list, so an entity that leaves meanwhile is gone
    // from it; additions queued by the announcements are flushed too.
    while (!pendingAdds_.empty())
    {
        krMessageReceiver* entity = pendingAdds_.front();
        pendingAdds_.erase(pendingAdds_.begin());
        krConsoleHub::Printf("Adding %ls", entity->GetClassName());
        Insert(entity, uint32_t(entity->GetEntityId()), true);
    }
}

void krScene::NotifyListeners(void (krSceneListener::*notify)(krMessageReceiver*), krMessageReceiver* entity)
{
    // By index: a listener may unregister itself meanwhile.
    for (size_t i = 0; i < listeners_.size(); ++i)
        (listeners_[i]->*notify)(entity);
}

// ---- leaving ----

bool krScene::IsMember(const krMessageReceiver* entity) const
{
    return entities_.Find(uint32_t(entity->GetEntityId())) == entity;
}

bool krScene::IsLeaving(const krMessageReceiver* entity) const
{
    return Contains(leaving_, entity);
}

bool krScene::IsPendingDelete(const krMessageReceiver* entity) const
{
    return pendingDeleteSet_.count(entity) != 0;
}

bool krScene::MayLeave(const krMessageReceiver* entity) const
{
    return entity && entity->GetOwnerScene() == this && !IsLeaving(entity) && !IsPendingDelete(entity);
}

bool krScene::EraseEntry(const krMessageReceiver* entity)
{
    // By id and address: an id names this entity only while it holds it.
    return entities_.Erase(uint32_t(entity->GetEntityId()), entity);
}

void krScene::Disown(krMessageReceiver* entity)
{
    entity->SetOwnerScene(nullptr);
    if (entity->GetEntityId() < 0) entity->SetEntityId(0);
}

bool krScene::DetachMember(krMessageReceiver* entity, bool flag)
{
    // While it is listed as leaving, requests to detach or delete it again do
    // nothing; its entry is cleared if it is destroyed outright meanwhile.
    const size_t slot = leaving_.size();
    leaving_.push_back(entity);

    uint8_t removalFlag = flag ? 1 : 0;
    entity->HandleMessage(krSceneDel::ClassId, &removalFlag, 1, 0, 0);
    for (size_t i = 0; i < listeners_.size() && leaving_[slot]; ++i)
        listeners_[i]->OnEntityDetached(entity);

    const bool alive = leaving_[slot] != nullptr;
    leaving_.resize(slot);
    if (!alive) return false;
    EraseEntry(entity);
    Disown(entity);
    return true;
}

bool krScene::TakeOut(krMessageReceiver* entity, bool flag)
{
    // A queued addition was never announced, so it leaves without a word.
    if (EraseFrom(pendingAdds_, entity))
    {
        Disown(entity);
        return true;
    }
    return IsMember(entity) && DetachMember(entity, flag);
}

int32_t krScene::DetachEntity(krMessageReceiver* entity, bool flag)
{
    KR_ASSERT_MAIN_THREAD();
    if (!MayLeave(entity)) return 0;
    const bool member = IsMember(entity);
    if (!TakeOut(entity, flag)) return 0;
    // The caller keeps it by this pointer now.
    if (auto owner = owners_.extract(entity)) (void)owner.mapped().release();
    return member ? 1 : 0;
}

std::unique_ptr<krMessageReceiver> krScene::TakeEntity(krMessageReceiver* entity, bool flag)
{
    if (!MayLeave(entity) || !TakeOut(entity, flag)) return nullptr;
    auto owner = owners_.extract(entity);
    return owner ? std::move(owner.mapped()) : nullptr;
}

krMessageReceiver* krScene::DetachEntityById(int32_t id, bool flag)
{
    krMessageReceiver* entity = GetEntity(id);
    if (!entity || !DetachEntity(entity, flag)) return nullptr;
    return entity;
}

void krScene::DeleteEntity(krMessageReceiver* entity, bool flag)
{
    KR_ASSERT_MAIN_THREAD();
    if (!MayLeave(entity)) return;
    if (iterationDepth_ == 0)
    {
        // Its owner is null by now, so its destructor does not come back here.
        if (TakeOut(entity, flag)) EndEntity(entity);
        return;
    }
    if (!TakeOut(entity, flag)) return;
    entity->SetOwnerScene(this);
    pendingDeletes_.push_back(entity);
    pendingDeleteSet_.insert(entity);
}

void krScene::DeleteEntityById(int32_t id, bool flag)
{
    DeleteEntity(GetEntity(id), flag);
}

krMessageReceiver* krScene::DetachEntityById(krScene* scene, int32_t id, bool flag)
{
    return scene ? scene->DetachEntityById(id, flag) : nullptr;
}

void krScene::DeleteEntityById(krScene* scene, int32_t id, bool flag)
{
    if (scene) scene->DeleteEntityById(id, flag);
}

void krScene::RemoveEntity(krMessageReceiver* entity, int32_t)
{
    KR_ASSERT_MAIN_THREAD();
    if (!entity || entity->GetOwnerScene() != this) return;
    NotifyListeners(&krSceneListener::OnEntityRemoved, entity);
    Forget(entity);
}

void krScene::EndEntity(krMessageReceiver* entity)
{
    // Out of the records before it goes: its destructor may add or end others.
    auto owner = owners_.extract(entity);
}

void krScene::Forget(const krMessageReceiver* entity)
{
    EraseEntry(entity);
    EraseFrom(pendingAdds_, entity);
    if (pendingDeleteSet_.erase(entity)) EraseFrom(pendingDeletes_, entity);
    // Its destructor runs already: the record must not end it a second time.
    if (auto owner = owners_.extract(entity)) (void)owner.mapped().release();
    ClearIn(leaving_, entity);
    for (size_t level = 0; level < broadcastDepth_; ++level)
        ClearIn(broadcastTargets_[level], entity);
}

void krScene::EndIteration()
{
    if (iterationDepth_ > 0) --iterationDepth_;
    FlushPendingDeletes();
}

void krScene::FlushPendingDeletes()
{
    if (iterationDepth_ != 0) return;
    while (!pendingDeletes_.empty())
    {
        krMessageReceiver* entity = pendingDeletes_.back();
        pendingDeletes_.pop_back();
        pendingDeleteSet_.erase(entity);
        entity->SetOwnerScene(nullptr);
        EndEntity(entity);
    }
}

// ---- listeners ----

void krScene::AddListener(krSceneListener* listener)
{
    if (!listener) return;
    if (listener->scene_) listener->scene_->RemoveListener(listener);
    listener->scene_ = this;
    listeners_.push_back(listener);
    ReplayEntities(listener);
}

void krScene::RemoveListener(krSceneListener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
    if (listener && listener->scene_ == this) listener->scene_ = nullptr;
}

void krScene::ReplayEntities(krSceneListener* listener)
{
    if (!listener) return;
    listener->Reset();
    // Resumed by id, so a listener that changes the table does not break the walk.
    for (const krSceneEntityTable::Entry* entry = entities_.First(); entry;)
    {
        const uint32_t id = entry->id;
        listener->OnEntityAdded(entry->entity);
        entry = entities_.After(id);
    }
}

void krScene::IndexClass(int32_t classId)
{
    if (classIndexes_.count(classId)) return;
    auto index = std::make_unique<krClassIndex>(classId);
    krClassIndex* added = index.get();
    classIndexes_.emplace(classId, std::move(index));
    AddListener(added);
}

void krScene::UnindexClass(int32_t classId)
{
    // Out of the map first; the index unregisters itself as it is destroyed.
    classIndexes_.extract(classId);
}

// ---- teardown ----

void krScene::Teardown()
{
    tearingDown_ = true;
    while (!classIndexes_.empty())
        UnindexClass(classIndexes_.begin()->first);
    // Reset before letting go, so no listener keeps an entity deleted below.
    while (!listeners_.empty())
    {
        krSceneListener* listener = listeners_.back();
        listeners_.pop_back();
        listener->scene_ = nullptr;
        listener->Reset();
    }
    FlushPendingDeletes();

    BeginIteration();
    while (const krSceneEntityTable::Entry* first = entities_.First())
    {
        const uint32_t id = first->id;
        krMessageReceiver* entity = first->entity;
        DeleteEntity(entity, true);
        // One that could not leave (already leaving) must not hold up the teardown.
        entities_.Erase(id, entity);
    }
    while (!pendingAdds_.empty())
    {
        krMessageReceiver* entity = pendingAdds_.front();
        DeleteEntity(entity, true);
        EraseFrom(pendingAdds_, entity);
    }
    EndIteration();
    tearingDown_ = false;
}
