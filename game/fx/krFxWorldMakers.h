#pragma once
// Lets the world make the lighting renderer, foliage, effects, explosions and the light
// plug-ins of world objects (the environment renderers register apart).
void RegisterFxWorldMakers();
