#pragma once
// A game that answers only its own session scene, by which the effect cache
// and the current sky tell one game from another.
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"

class SessionSceneGame : public krNoRunningGame
{
public:
    krNetScene* GetScene() const override { return &scene; }
    mutable krNetScene scene;
};
