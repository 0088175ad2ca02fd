#pragma once
// Holds a scene in iteration for as long as it lives, so that deletions asked
// for meanwhile (by whatever an entity sets off) wait until it goes: an entity
// acting through several sends stays alive until it has finished. A null
// scene is not held.
#include "engine/core/scene/krScene.h"

class krHeldScene
{
public:
    explicit krHeldScene(krScene* scene) : scene_(scene)
    {
        if (scene_) scene_->BeginIteration();
    }
    ~krHeldScene()
    {
        if (scene_) scene_->EndIteration();
    }
    krHeldScene(const krHeldScene&) = delete;
    krHeldScene& operator=(const krHeldScene&) = delete;

private:
    krScene* scene_;
};
