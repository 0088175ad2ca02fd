#pragma once
// An entity its keeper makes and owns for its whole life while it goes in and
// out of a scene: the keeper holds it while it is out, the scene while it is
// in. Ending it goes through the scene while the scene holds it; one the scene
// has let go meanwhile (its teardown ends what it owns) is left alone.
// Main thread only.
#include "engine/core/scene/krScene.h"

#include <cstdint>
#include <memory>
#include <utility>

template <class T> class krKeptEntity
{
public:
    krKeptEntity() = default;
    explicit krKeptEntity(std::unique_ptr<T> entity) { Reset(std::move(entity)); }
    ~krKeptEntity() { End(); }
    krKeptEntity(const krKeptEntity&) = delete;
    krKeptEntity& operator=(const krKeptEntity&) = delete;
    krKeptEntity(krKeptEntity&& other) noexcept { TakeFrom(other); }
    krKeptEntity& operator=(krKeptEntity&& other)
    {
        if (this != &other)
        {
            End();
            TakeFrom(other);
        }
        return *this;
    }

    // The entity, in the scene or out of it; null when there is none.
    T* Get() const { return entity_; }
    explicit operator bool() const { return entity_ != nullptr; }
    T* operator->() const { return entity_; }
    // Its id while it is in the scene, else 0.
    int32_t GetId() const { return id_; }
    bool IsHeld() const { return held_ != nullptr; }
    // The scene still holds it under its id.
    bool IsInScene() const { return id_ != 0 && krScene::GetEntity(scene_, id_) == entity_; }

    // Keeps a new entity; the one before ends.
    void Reset(std::unique_ptr<T> entity = nullptr)
    {
        End();
        entity_ = entity.get();
        held_ = std::move(entity);
    }
    // Hands a held entity to the scene; the id, 0 when there was none to hand
    // or the scene refused it (then it stays held).
    int32_t Join(krScene* scene) { return JoinAs(scene, false); }
    // The same under an id of the scene's local range.
    int32_t JoinLocal(krScene* scene) { return JoinAs(scene, true); }
    // Takes it back from the scene, which tells it krSceneDel with flag; gone
    // when the scene let it go meanwhile.
    void Leave(bool flag)
    {
        if (id_ == 0) return;
        held_ = krScene::TakeKeptEntity(scene_, entity_, id_, flag);
        entity_ = held_.get();
        id_ = 0;
        scene_ = nullptr;
    }
    // Lets go of an entity the scene no longer holds (it ends it itself).
    void ForgetIfGone()
    {
        if (id_ != 0 && !IsInScene()) Clear();
    }

private:
    int32_t JoinAs(krScene* scene, bool local)
    {
        if (!held_ || !scene) return 0;
        const int32_t id =
            local ? scene->AddLocalEntity(std::move(held_)) : scene->AddEntity(std::move(held_));
        if (id == 0) return 0;
        id_ = id;
        scene_ = scene;
        return id;
    }
    // Through the scene while it holds it; a held one ends with its pointer.
    void End()
    {
        if (IsInScene()) scene_->DeleteEntityById(id_, true);
        Clear();
    }
    void Clear()
    {
        held_.reset();
        entity_ = nullptr;
        id_ = 0;
        scene_ = nullptr;
    }
    void TakeFrom(krKeptEntity& other)
    {
        entity_ = std::exchange(other.entity_, nullptr);
        held_ = std::move(other.held_);
        id_ = std::exchange(other.id_, 0);
        scene_ = std::exchange(other.scene_, nullptr);
    }

    T* entity_ = nullptr;
    std::unique_ptr<T> held_;
    int32_t id_ = 0;
    krScene* scene_ = nullptr;
};
