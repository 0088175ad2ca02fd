#pragma once
// The running game as a test sets it up: while this lives, the engine reaches
// these shader parameters, this scheduler and this physics world.
#include "engine/runtime/krGameAccess.h"

class TestGameAccess : public krGameAccess
{
public:
    TestGameAccess(krShaderParams* shaderParams, krScheduler* scheduler,
                   krPhysicsWorld* physicsWorld = nullptr)
        : shaderParams_(shaderParams), scheduler_(scheduler), physicsWorld_(physicsWorld),
          previous_(SetGameAccess(this))
    {
    }
    ~TestGameAccess() override { SetGameAccess(previous_); }
    TestGameAccess(const TestGameAccess&) = delete;
    TestGameAccess& operator=(const TestGameAccess&) = delete;

    krShaderParams* GetShaderParams() override { return shaderParams_; }
    krScheduler* GetScheduler() override { return scheduler_; }
    krPhysicsWorld* GetPhysicsWorld() override { return physicsWorld_; }

private:
    krShaderParams* shaderParams_;
    krScheduler* scheduler_;
    krPhysicsWorld* physicsWorld_;
    krGameAccess* previous_;
};
