#pragma once
// Stand-in for the in-game layer until the game root is built: only what the
// engine relies on of it. It covers the screen once entered, runs the engine
// input pass itself, and owns the engine's smoothing window: back to one frame
// when it stops being current, one more per game frame up to the ring size.
// Delete when krGameLayer lands.
#include "engine/runtime/krMLP.h"

class krEngine;

class krGameLayerStandIn : public krMLP
{
public:
    explicit krGameLayerStandIn(krEngine& engine);
    // Leaves the stack, and the engine without a current MLP when it was current.
    ~krGameLayerStandIn() override;

    void Update(float dt) override;
    void Enter() override;
    void Leave() override;

private:
    krEngine& engine_;
};
