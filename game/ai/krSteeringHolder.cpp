#include "game/ai/krSteeringHolder.h"

#include "engine/core/scene/krScene.h"
#include "game/ai/krDriver.h"
#include "game/ai/krSteeringBehaviours.h"

krSteeringHolder::~krSteeringHolder()
{
    if (held_)
        delete steering_;
    else if (Get())
        krScene::DeleteEntityById(driver_.GetOwnerScene(), id_, true);
}

krSteeringBehaviours& krSteeringHolder::Create(int32_t combinationMode)
{
    if (krSteeringBehaviours* existing = Get()) return *existing;
    steering_ = new krSteeringBehaviours(&driver_, combinationMode);
    krScene* scene = driver_.GetOwnerScene();
    id_ = scene ? scene->AddEntity(steering_) : 0;
    held_ = id_ == 0;
    return *steering_;
}

krSteeringBehaviours* krSteeringHolder::Get() const
{
    if (held_) return steering_;
    if (!steering_) return nullptr;
    const krMessageReceiver* inScene = krScene::GetEntity(driver_.GetOwnerScene(), id_);
    return inScene == steering_ ? steering_ : nullptr;
}

void krSteeringHolder::Detach(bool flag)
{
    krSteeringBehaviours* steering = Get();
    if (!steering)
    {
        // The scene took it (its teardown reached it first): not ours to touch.
        steering_ = nullptr;
        return;
    }
    if (!held_) held_ = driver_.GetOwnerScene()->DetachEntity(steering, flag) != 0;
    if (!held_) steering_ = nullptr;
}
