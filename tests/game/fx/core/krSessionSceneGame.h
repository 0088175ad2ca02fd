#pragma once
// A game with its own session scene and its own current sky and effect cache.
#include "engine/net/krNetScene.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

class SessionSceneGame : public krNoRunningGame
{
public:
    krNetScene* GetScene() const override { return &scene; }
    krGameLookups* GetLookups() const override { return &slots; }
    mutable krNetScene scene;
    mutable krGameLookups slots;
};
