#pragma once
// Animated textures advance on their own clock, ticked once per engine frame.

// Every registered animated texture advances its frame time by dt seconds.
void TickAnimatedTextures(float dt);
