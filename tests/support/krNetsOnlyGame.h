#pragma once
// The game of a test that has nothing but the level's car nets and its lookups. Header-only, so that only the
// test programs that use it link the game.
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"

class NetsOnlyGame : public krNoRunningGame
{
public:
    explicit NetsOnlyGame(krLevelNets* nets) : nets_(nets) {}

    float DistanceToNearestPlayerCamera(const krVertex&) const override { return 0.0f; }
    krLevelNets* GetLevelNets() const override { return nets_; }
    bool IsSinglePlayer() const override { return true; }
    bool OwnsGame() const override { return true; }
    krGameLookups* GetLookups() const override { return &lookups_; }

private:
    mutable krGameLookups lookups_;
    krLevelNets* nets_;
};
