#pragma once
// The world's answers (krGameWorldAccess) as a game context gives them: the
// layer's physics world, shader parameters, nets, stepper and view ray, and
// the session scene. Base gives Context() and Layer(), null while there is
// none; every answer is then that of no game.
#include "game/root/context/krContextAnswersBase.h"

template <class Base> class krContextWorldAnswers : public Base
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
    krShaderParams* GetWorldParams() const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->WorldParams : nullptr;
    }
    krLevelNets* GetLevelNets() const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->LevelNets.get() : nullptr;
    }
    krNetScene* GetScene() const override { return this->Context() ? this->Context()->GetScene() : nullptr; }
    krViewRay* GetViewRay() const override { return this->Layer() ? this->Layer()->ViewRay.get() : nullptr; }
    krGameLookups* GetLookups() const override
    {
        return this->Context() ? &this->Context()->lookups : nullptr;
    }
    krWorldStepper* GetWorld() const override
    {
        const krGameLayer* layer = this->Layer();
        return layer ? layer->World.get() : nullptr;
    }
};
