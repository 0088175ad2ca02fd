#include "game/ai/krSteeringHolder.h"

#include "engine/core/scene/krScene.h"
#include "game/ai/krDriver.h"
#include "game/ai/krSteeringBehaviours.h"

#include <memory>

krSteeringHolder::krSteeringHolder(krDriver& driver) : driver_(driver) {}

krSteeringHolder::~krSteeringHolder() = default;

krSteeringBehaviours& krSteeringHolder::Create(int32_t combinationMode)
{
    if (krSteeringBehaviours* existing = Get()) return *existing;
    steering_.Reset(std::make_unique<krSteeringBehaviours>(&driver_, combinationMode));
    steering_.Join(driver_.GetOwnerScene());
    return *steering_.Get();
}

krSteeringBehaviours* krSteeringHolder::Get() const
{
    return steering_.IsHeld() || steering_.IsInScene() ? steering_.Get() : nullptr;
}

void krSteeringHolder::Detach(bool flag)
{
    // One the scene took (its teardown reached it first) is not ours to touch:
    // leaving lets it go.
    steering_.Leave(flag);
}
