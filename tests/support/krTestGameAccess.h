#pragma once
// The running game as a test sets it up: while this lives, the engine's commands
// reach these shader parameters and this scheduler.
#include "engine/runtime/krGameAccess.h"

class TestGameAccess : public krGameAccess
{
public:
    TestGameAccess(krShaderParams* shaderParams, krScheduler* scheduler)
        : shaderParams_(shaderParams), scheduler_(scheduler), previous_(SetGameAccess(this))
    {
    }
    ~TestGameAccess() override { SetGameAccess(previous_); }
    TestGameAccess(const TestGameAccess&) = delete;
    TestGameAccess& operator=(const TestGameAccess&) = delete;

    krShaderParams* GetShaderParams() override { return shaderParams_; }
    krScheduler* GetScheduler() override { return scheduler_; }

private:
    krShaderParams* shaderParams_;
    krScheduler* scheduler_;
    krGameAccess* previous_;
};
