/*
 * A game layer with a pause switch and a time multiplier starting at 1.
 */
#pragma once
class krGameLayer : public krMLP
{
public:
    bool Paused = false;
    float TimeMultiplier = 1.0f;
};
