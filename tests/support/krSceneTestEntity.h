#pragma once
// Hands a new entity to a scene and answers it, so a test can go on looking at
// what the scene now owns. Null when the scene refuses it (which ends it).
#include "engine/core/scene/krScene.h"

#include <cstdint>
#include <memory>

template <class T> T* krAddToScene(krScene& scene, std::unique_ptr<T> entity)
{
    T* added = entity.get();
    return scene.AddEntity(std::move(entity)) != 0 ? added : nullptr;
}

template <class T> T* krAddToScene(krScene& scene, std::unique_ptr<T> entity, int32_t id)
{
    T* added = entity.get();
    return scene.AddEntityWithId(std::move(entity), id) ? added : nullptr;
}
